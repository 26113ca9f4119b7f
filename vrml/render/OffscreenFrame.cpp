#include "vrml/render/OffscreenFrame.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <Inventor/elements/SoGLCacheContextElement.h>

#include <cstdint>
#include <future>
#include <memory>

#include "vrml/render/FrameGL.h"
#include "vrml/render/FrameSource.h"

namespace vrml {
namespace {

constexpr const char* kNoDisplay = "no OpenGL display on EGL without a surface";
constexpr const char* kNoContext = "no OpenGL context on EGL";
constexpr const char* kNoFramebuffer = "no framebuffer object of that size";

struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;

    bool load() {
        get(genFramebuffers, "glGenFramebuffers");
        get(bindFramebuffer, "glBindFramebuffer");
        get(deleteFramebuffers, "glDeleteFramebuffers");
        get(genRenderbuffers, "glGenRenderbuffers");
        get(bindRenderbuffer, "glBindRenderbuffer");
        get(deleteRenderbuffers, "glDeleteRenderbuffers");
        get(renderbufferStorage, "glRenderbufferStorage");
        get(framebufferRenderbuffer, "glFramebufferRenderbuffer");
        get(checkFramebufferStatus, "glCheckFramebufferStatus");
        return genFramebuffers && bindFramebuffer && deleteFramebuffers && genRenderbuffers &&
               bindRenderbuffer && deleteRenderbuffers && renderbufferStorage &&
               framebufferRenderbuffer && checkFramebufferStatus;
    }

  private:
    template <typename F>
    static void get(F& f, const char* name) {
        f = reinterpret_cast<F>(eglGetProcAddress(name));
    }
};

// The process's one offscreen context, made when first needed (or ahead,
// on a thread of its own: loading and starting the driver takes a while)
// and kept.
class OffscreenContext {
  public:
    static void prepare() {
        if (!made() && !pending().valid()) {
            pending() = std::async(std::launch::async, &OffscreenContext::make);
        }
    }
    static void settle() {
        if (pending().valid()) {
            instance();
        }
    }
    static OffscreenContext& instance() {
        std::unique_ptr<OffscreenContext>& context = made();
        if (!context) {
            context = pending().valid() ? pending().get() : make();
            // The engine's own bookkeeping stays on its thread.
            if (context->error_.empty()) {
                context->cacheContext_ = SoGLCacheContextElement::getUniqueCacheContext();
            }
        }
        return *context;
    }
    bool ready(std::string* why) const {
        if (!error_.empty() && why != nullptr) {
            *why = error_;
        }
        return error_.empty();
    }
    bool makeCurrent() const {
        // The API bound is the calling thread's own.
        return eglBindAPI(EGL_OPENGL_API) &&
               eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
    void doneCurrent() const {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    const FramebufferCalls& gl() const { return calls_; }
    std::uint32_t cacheContext() const { return cacheContext_; }

  private:
    static std::unique_ptr<OffscreenContext>& made() {
        static std::unique_ptr<OffscreenContext> context;
        return context;
    }
    static std::future<std::unique_ptr<OffscreenContext>>& pending() {
        static std::future<std::unique_ptr<OffscreenContext>> made;
        return made;
    }
    static std::unique_ptr<OffscreenContext> make() {
        return std::unique_ptr<OffscreenContext>(new OffscreenContext);
    }

    OffscreenContext() {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display_ = getPlatformDisplay != nullptr ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                                                      EGL_DEFAULT_DISPLAY, nullptr)
                                                 : EGL_NO_DISPLAY;
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
            error_ = kNoDisplay;
            return;
        }
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error_ = kNoContext;
            return;
        }
        // Drawing goes into a framebuffer object: any config does, or none.
        const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config = EGL_NO_CONFIG_KHR;
        EGLint found = 0;
        if (!eglChooseConfig(display_, want, &config, 1, &found) || found < 1) {
            config = EGL_NO_CONFIG_KHR;
        }
        // A legacy context: the engine draws with the fixed-function pipeline.
        context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
        if (context_ == EGL_NO_CONTEXT || !makeCurrent() || !calls_.load()) {
            error_ = kNoContext;
            return;
        }
        doneCurrent();
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    FramebufferCalls calls_;
    std::uint32_t cacheContext_ = 0;
    std::string error_;
};

// A colour and depth framebuffer of one size, bound while it lives.
class Framebuffer {
  public:
    Framebuffer(const FramebufferCalls& gl, int width, int height) : gl_(gl) {
        gl_.genFramebuffers(1, &fbo_);
        gl_.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
        gl_.genRenderbuffers(2, buffers_);
        attach(buffers_[0], GL_RGB8, GL_COLOR_ATTACHMENT0, width, height);
        attach(buffers_[1], GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL_ATTACHMENT, width, height);
        complete_ = gl_.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~Framebuffer() {
        gl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.deleteRenderbuffers(2, buffers_);
        gl_.deleteFramebuffers(1, &fbo_);
    }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    bool complete() const { return complete_; }

  private:
    void attach(GLuint buffer, GLenum format, GLenum point, int width, int height) {
        gl_.bindRenderbuffer(GL_RENDERBUFFER, buffer);
        gl_.renderbufferStorage(GL_RENDERBUFFER, format, width, height);
        gl_.framebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, buffer);
    }

    const FramebufferCalls& gl_;
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {0, 0};
    bool complete_ = false;
};

}  // namespace

void prepareOffscreen() {
    OffscreenContext::prepare();
}

void finishPreparingOffscreen() {
    OffscreenContext::settle();
}

QImage drawOffscreen(FrameSource& browser, int width, int height, std::string* why) {
    const OffscreenContext& context = OffscreenContext::instance();
    if (!context.ready(why) || !context.makeCurrent()) {
        return {};
    }
    QImage image;
    {
        Framebuffer target(context.gl(), width, height);
        if (target.complete()) {
            browser.setViewportSize(width, height);
            browser.setRenderCacheContext(context.cacheContext());
            drawBrowserFrame(browser, nullptr);
            glFinish();
            image = readFramePixels(width, height, false);
        } else if (why != nullptr) {
            *why = kNoFramebuffer;
        }
    }
    context.doneCurrent();
    const QString text = QString::fromStdString(browser.overlayText());
    if (!image.isNull() && !text.isEmpty()) {
        paintOverlay(image, text);
    }
    return image;
}

}  // namespace vrml
