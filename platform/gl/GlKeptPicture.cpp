/*
 * Keeps a picture in off-screen buffers and copies it to the window. Prepare comes first and has
 * to return true; the caller then draws into framebuffer() and passes the changed rectangle to
 * Show. The buffers are remade when the size changes, while the copy program is built once and
 * outlives them.
 */
#include "platform/gl/GlKeptPicture.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/gl/GlShaders.h"

namespace platform::gl {

KeptPicture::~KeptPicture() {
    Release();
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void KeptPicture::Release() {
    // Prepare creates framebuffer_ in every set of buffers, so it stands for the whole set, even
    // one that proved incomplete. Zeroing it below also makes Fits answer false.
    if (!framebuffer_) return;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    if (multisampled_) glDeleteFramebuffers(1, &multisampled_);
    if (samplesColor_) glDeleteRenderbuffers(1, &samplesColor_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = texture_ = multisampled_ = samplesColor_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool KeptPicture::Prepare(int width, int height) {
    if (!program_ && !programFailed_) {
        std::string error;
        program_ = BuildProgram(kCopyVertexShader, kCopyFragmentShader, &error);
        programFailed_ = program_ == 0;
        if (programFailed_) engine::Log::Info("No kept picture, every frame is drawn whole: " + error);
        else glGenVertexArrays(1, &vao_);  // the copy reads no attribute
    }
    if (!program_) return false;
    if (Fits(width, height)) return true;
    Release();
    // The sample and depth queries describe the bound framebuffer, so the window's has to be bound
    // before them.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint samples = 0, depthBits = 0, most = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    width_ = width;
    height_ = height;
    // A window with 8 samples under a limit of 4 gets 4. Zero means that drawing goes straight
    // into the texture.
    samples_ = std::clamp(samples, 0, most);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // Checked now because the multisampled framebuffer, if there is one, takes over the binding,
    // and the later check sees only that one.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (samples_ > 0) {
        glGenRenderbuffers(1, &samplesColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, samplesColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenFramebuffers(1, &multisampled_);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, samplesColor_);
    }
    // A window without depth tests nothing: nor does the picture drawn for it.
    if (depthBits > 0) {
        // Depth is attached to whichever framebuffer was bound last, which is the one drawn into.
        // Its sample count has to equal the colour buffer's for the framebuffer to be complete;
        // zero samples give an ordinary buffer.
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_,
                                         depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    return true;
}

void KeptPicture::Show(const engine::render::PixelRect& drawn) {
    // The scissor also clips blits, so one left on from drawing a small part would cut both the
    // resolve and the copy.
    glDisable(GL_SCISSOR_TEST);
    if (samples_ > 0 && !drawn.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        // Resolving samples requires equal source and destination rectangles. Only the drawn part
        // is resolved, as the texture still holds the rest from earlier frames.
        glBlitFramebuffer(drawn.x0, drawn.y0, drawn.x1, drawn.y1, drawn.x0, drawn.y0, drawn.x1, drawn.y1,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Not left bound where the next frame draws into its framebuffer.
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace platform::gl
