#include "state/FaceNames.h"

#include "engine/Application.h"

namespace state {

std::string FaceNameText(int style, int faceIndex, NameForm form) {
    if (!IsStyle(style) || faceIndex < 0 || faceIndex >= kFaceCount) return {};
    const FaceName& name = (*kFaceNames[size_t(style)])[size_t(faceIndex)];
    switch (engine::Application::systemLanguage()) {
        case engine::SystemLanguage::ChineseSimplified: return name.simplified;
        case engine::SystemLanguage::ChineseTraditional: return name.traditional;
        default: return form == NameForm::Several ? name.englishPlural : name.english;
    }
}

}  // namespace state
