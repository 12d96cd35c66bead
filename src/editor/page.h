// TEditor: one page of a document as a container of graphic objects.
#pragma once

#include "objects/element.h"

namespace korvo {

class TEditor {
public:
    TEditor();
    virtual ~TEditor();

    TElementList Objects;
};

} // namespace korvo
