/*
 * Finds a face's row by style and index, then lets InGameLanguage pick the text.
 */
#include "state/FaceNames.h"

#include "state/Spoken.h"

namespace state {

std::string FaceNameText(int style, int faceIndex, NameForm form) {
    // The array indexing below checks no bounds, so bad indexes must stop here.
    if (!IsStyle(style) || faceIndex < 0 || faceIndex >= kFaceCount) return {};
    const FaceName& name = (*kFaceNames[size_t(style)])[size_t(faceIndex)];
    return InGameLanguage(form == NameForm::Several ? name.englishPlural : name.english, name.simplified,
                          name.traditional);
}

}  // namespace state
