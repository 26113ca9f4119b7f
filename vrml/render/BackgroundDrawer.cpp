#include "vrml/render/BackgroundDrawer.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbViewVolume.h>
#include <Inventor/VRMLnodes/SoVRMLBackground.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLDisplayList.h>
#include <Inventor/elements/SoGLLazyElement.h>
#include <Inventor/misc/SoGLImage.h>

#include <cmath>

// The GL 2 calls straight from the GL library, whichever context is current.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include "vrml/load/TextureStore.h"
#include "vrml/render/SkyBands.h"

namespace vrml {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRingStep = kPi / 48;
constexpr int kSegments = 48;

std::vector<SbColor> colours(const SoMFColor& field) {
    return std::vector<SbColor>(field.getValues(0), field.getValues(0) + field.getNum());
}

std::vector<float> angles(const SoMFFloat& field) {
    return std::vector<float>(field.getValues(0), field.getValues(0) + field.getNum());
}

// Bands of rings around the vertical axis; up is 1 for the sky (angles from
// the zenith), -1 for the ground (from the nadir).
void drawRings(const std::vector<SkyRing>& rings, float up) {
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int s = 0; s <= kSegments; ++s) {
            const float around = 2.0f * kPi * static_cast<float>(s) / kSegments;
            for (const SkyRing* ring : {&rings[r], &rings[r + 1]}) {
                glColor3fv(ring->colour.getValue());
                glVertex3f(std::sin(ring->angle) * std::cos(around), up * std::cos(ring->angle),
                           std::sin(ring->angle) * std::sin(around));
            }
        }
        glEnd();
    }
}

// The corners of each face of the cube around the viewer, each with its
// image coordinates, so that each image stands upright as seen from inside:
// front, back, left, right, top, bottom.
struct Corner {
    float s, t, x, y, z;
};
constexpr Corner kFaces[6][4] = {
    {{0, 0, -1, -1, -1}, {1, 0, 1, -1, -1}, {1, 1, 1, 1, -1}, {0, 1, -1, 1, -1}},
    {{0, 0, 1, -1, 1}, {1, 0, -1, -1, 1}, {1, 1, -1, 1, 1}, {0, 1, 1, 1, 1}},
    {{0, 0, -1, -1, 1}, {1, 0, -1, -1, -1}, {1, 1, -1, 1, -1}, {0, 1, -1, 1, 1}},
    {{0, 0, 1, -1, -1}, {1, 0, 1, -1, 1}, {1, 1, 1, 1, 1}, {0, 1, 1, 1, -1}},
    {{0, 0, -1, 1, -1}, {1, 0, 1, 1, -1}, {1, 1, 1, 1, 1}, {0, 1, -1, 1, 1}},
    {{0, 0, -1, -1, 1}, {1, 0, 1, -1, 1}, {1, 1, 1, -1, -1}, {0, 1, -1, -1, -1}},
};

// The current program and texture unit, which the attribute stack leaves out.
class ProgramScope {
  public:
    ProgramScope() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit_);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
    }
    ~ProgramScope() {
        glActiveTexture(static_cast<GLenum>(unit_));
        glUseProgram(static_cast<GLuint>(program_));
    }
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

  private:
    GLint program_ = 0;
    GLint unit_ = GL_TEXTURE0;
};

// The attribute stack puts the current colour back in GL's record but not
// in the driver's, which then takes the next shape's colour for the one it
// has already and keeps the material of the shape drawn before (of the
// world before, too). The engine sends its colour anew, and reading it back
// makes the driver take it in at once.
void resyncColour(SoState* state) {
    SoGLLazyElement::getInstance(state)->reset(state, SoLazyElement::DIFFUSE_MASK);
    GLfloat taken[4];
    glGetFloatv(GL_CURRENT_COLOR, taken);
}

}  // namespace

BackgroundDrawer::BackgroundDrawer() = default;

BackgroundDrawer::~BackgroundDrawer() {
    for (Face& f : faces_) {
        if (f.texture != nullptr) {
            f.texture->unref(nullptr);
        }
    }
}

// The first image of the list that has arrived.
void BackgroundDrawer::updateFace(Face& face, const SoMFString& urls) {
    std::string address;
    const SbImage* image = nullptr;
    for (int i = 0; i < urls.getNum() && image == nullptr; ++i) {
        address = urls[i].getString();
        image = TextureStore::instance().image(address);
    }
    if (image == nullptr) {
        address.clear();
    }
    if (address == face.address) {
        return;
    }
    face.address = address;
    if (face.texture != nullptr) {
        face.texture->unref(nullptr);
        face.texture = nullptr;
    }
    if (image == nullptr) {
        return;
    }
    face.image = *image;
    face.texture = new SoGLImage;
    face.texture->setFlags(SoGLImage::NO_MIPMAP | SoGLImage::LINEAR_MAG_FILTER |
                           SoGLImage::LINEAR_MIN_FILTER);
    face.texture->setData(&face.image, SoGLImage::CLAMP_TO_EDGE, SoGLImage::CLAMP_TO_EDGE);
}

void BackgroundDrawer::draw(SoGLRenderAction* action, SoVRMLBackground* background,
                            const BackgroundView& view) {
    const SoMFString* urls[6] = {&background->frontUrl, &background->backUrl,
                                 &background->leftUrl,  &background->rightUrl,
                                 &background->topUrl,   &background->bottomUrl};
    for (int i = 0; i < 6; ++i) {
        updateFace(faces_[i], *urls[i]);
    }
    SbViewVolume volume;
    volume.perspective(view.heightAngle, view.aspect, 0.1f, 10.0f);
    volume.rotateCamera(view.orientation);
    SbMatrix toCamera, projection;
    volume.getMatrices(toCamera, projection);

    ProgramScope program;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixf(projection[0]);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(toCamera[0]);
    for (GLenum off : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_TEXTURE_2D, GL_BLEND,
                       GL_ALPHA_TEST, GL_COLOR_MATERIAL}) {
        glDisable(off);
    }
    glDepthMask(GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    drawSky(background);
    drawFaces(action->getState());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    resyncColour(action->getState());
}

void BackgroundDrawer::drawSky(SoVRMLBackground* background) const {
    drawRings(skyRings(colours(background->skyColor), angles(background->skyAngle), kPi, kRingStep),
              1.0f);
    drawRings(
        groundRings(colours(background->groundColor), angles(background->groundAngle), kRingStep),
        -1.0f);
}

void BackgroundDrawer::drawFaces(SoState* state) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    for (int i = 0; i < 6; ++i) {
        if (faces_[i].texture == nullptr) {
            continue;
        }
        SoGLDisplayList* list = faces_[i].texture->getGLDisplayList(state);
        if (list == nullptr) {
            continue;
        }
        list->call(state);
        glBegin(GL_QUADS);
        for (const Corner& c : kFaces[i]) {
            glTexCoord2f(c.s, c.t);
            glVertex3f(c.x, c.y, c.z);
        }
        glEnd();
    }
}

}  // namespace vrml
