#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace effects {

// Widens the gaps between the letters of the interface text on the same object: every character
// but the first of each line moves right by _textSpacing per place in its line. It hooks into the
// text's mesh rebuild; the alignment is not consulted, so every line grows to the right.
//
// The spacing is worked out on the text read as a triangle stream of six vertices per character
// (quad corners 0, 1, 2, 2, 3, 0), where each line break counts as the last character of the
// line it ends. Our text mesh has four vertices per *visible* character only: line breaks and
// blanks have no quad. So the stream is laid over the characters of the text, and a stream
// vertex is written back only where its character has a quad in the mesh; characters without
// one still take their place in the count, as they take their advance in the layout.
class TextSpacing : public engine::Behaviour {
public:
    // One line of the text in stream indices, made anew on every rebuild.
    class Line {
    public:
        Line(int startVertexIndex, int length)
            : _startVertexIndex(startVertexIndex),
              _endVertexIndex(startVertexIndex + length * 6 - 1),
              _vertexCount(length * 6) {}
        int startVertexIndex() const { return _startVertexIndex; }
        int endVertexIndex() const { return _endVertexIndex; }
        int vertexCount() const { return _vertexCount; }

    private:
        int _startVertexIndex;
        int _endVertexIndex;
        int _vertexCount;
    };

    float _textSpacing = 1.0f;  // mesh units (interface pixels) added per place in the line

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The rebuild hook: moves the characters of the mesh in place.
    void ModifyMesh(std::vector<engine::ui::UIVertex>& vertices);

    // The lines of a text as stream records.
    static std::vector<Line> SplitLines(const std::u32string& text);

private:
    engine::Ref<engine::ui::Text> hooked_;
    int modifierId_ = 0;
    float appliedSpacing_ = 1.0f;
};

}  // namespace effects
