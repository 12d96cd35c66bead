// libjpeg's errors as a long jump back to the caller with the library's message, and its warnings
// silenced: what every JPEG reader and writer of the program installs before it starts.
#pragma once

// libjpeg's header needs the standard types declared first.
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace korvo {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Fills the error manager: an error writes its message and jumps to error.jump (which the caller
// sets with setjmp before the first libjpeg call that may fail); warnings say nothing.
inline jpeg_error_mgr* InstallJpegErrors(JpegError& error) {
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    manager->error_exit = [](j_common_ptr info) {
        auto* own = reinterpret_cast<JpegError*>(info->err);
        (*info->err->format_message)(info, own->message);
        std::longjmp(own->jump, 1);
    };
    manager->emit_message = [](j_common_ptr, int) {};
    return manager;
}

} // namespace korvo
