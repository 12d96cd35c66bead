#include "editor/page.h"

namespace korvo {

TEditor::TEditor() = default;
TEditor::~TEditor() = default;

} // namespace korvo
