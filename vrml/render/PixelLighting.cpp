#include "vrml/render/PixelLighting.h"

#include <Inventor/elements/SoGLLazyElement.h>
#include <Inventor/elements/SoGLLightIdElement.h>
#include <Inventor/elements/SoGLShaderProgramElement.h>
#include <Inventor/nodes/SoFragmentShader.h>
#include <Inventor/nodes/SoShaderProgram.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoVertexShader.h>

#include <algorithm>

// The GL 2 calls straight from the GL library, whichever context is current.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/gl.h>
#include <GL/glext.h>

namespace vrml {
namespace {

constexpr int kMaxLights = 8;

constexpr const char* kVertexShader = R"(#version 120
varying vec3 qvNormal;
varying vec3 qvEye;
void main() {
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    qvEye = eye.xyz;
    qvNormal = gl_NormalMatrix * gl_Normal;
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_Position = gl_ProjectionMatrix * eye;
}
)";

// VRML97: emissive, plus for each light ambient and diffuse (both of the
// texture's colour where a full-colour texture stands in for the diffuse
// colour) and specular, attenuated and cut by spot cones; fog blends with
// the distance from the viewer.
constexpr const char* kFragmentShader = R"(#version 120
uniform int coin_light_model;
uniform int coin_texunit0_model;
uniform int coin_two_sided_lighting;
uniform sampler2D qvTexture;
uniform int qvLightCount;
uniform int qvFogType;
uniform float qvFogRange;
uniform vec3 qvFogColour;
uniform int qvFlat;
varying vec3 qvNormal;
varying vec3 qvEye;

vec3 lit(vec3 diffuse, vec3 n) {
    bool shiny = dot(gl_FrontMaterial.specular.rgb, vec3(1.0)) > 0.0;
    vec3 v = shiny ? normalize(-qvEye) : vec3(0.0);
    vec3 sum = gl_FrontMaterial.emission.rgb +
               gl_LightModel.ambient.rgb * gl_FrontMaterial.ambient.rgb;
    for (int i = 0; i < 8; ++i) {
        if (i >= qvLightCount) {
            break;
        }
        vec4 p = gl_LightSource[i].position;
        vec3 l;
        float fade = 1.0;
        if (p.w == 0.0) {
            l = normalize(p.xyz);
        } else {
            l = p.xyz - qvEye;
            float d = length(l);
            l /= d;
            fade = 1.0 / max(gl_LightSource[i].constantAttenuation +
                             gl_LightSource[i].linearAttenuation * d +
                             gl_LightSource[i].quadraticAttenuation * d * d, 1e-6);
            if (gl_LightSource[i].spotCutoff <= 90.0) {
                float c = dot(-l, normalize(gl_LightSource[i].spotDirection));
                fade *= c < gl_LightSource[i].spotCosCutoff
                            ? 0.0 : pow(max(c, 0.0), gl_LightSource[i].spotExponent);
            }
        }
        float nl = max(dot(n, l), 0.0);
        vec3 term = gl_LightSource[i].ambient.rgb * gl_FrontMaterial.ambient.rgb +
                    gl_LightSource[i].diffuse.rgb * diffuse * nl;
        if (shiny && nl > 0.0) {
            float nh = max(dot(n, normalize(l + v)), 0.0);
            term += gl_LightSource[i].specular.rgb * gl_FrontMaterial.specular.rgb *
                    pow(nh, max(gl_FrontMaterial.shininess, 1e-3));
        }
        sum += fade * term;
    }
    return sum;
}

void main() {
    vec4 base = gl_Color;
    vec4 tex = vec4(1.0);
    if (coin_texunit0_model != 0) {
        tex = texture2D(qvTexture, gl_TexCoord[0].st);
    }
    vec4 colour;
    if (coin_light_model == 0) {
        colour = base * tex;
    } else {
        vec3 n = qvFlat != 0 ? cross(dFdx(qvEye), dFdy(qvEye)) : qvNormal;
        n = normalize(n);
        if (qvFlat == 0 && coin_two_sided_lighting != 0 && !gl_FrontFacing) {
            n = -n;
        }
        if (qvFlat != 0 && dot(n, qvEye) > 0.0) {
            n = -n;
        }
        colour = vec4(lit(base.rgb * tex.rgb, n), base.a * tex.a);
    }
    if (qvFogType != 0) {
        float d = length(qvEye);
        float f = qvFogType == 1 ? (qvFogRange - d) / qvFogRange
                                 : exp(-d / max(qvFogRange - d, 1e-6));
        colour.rgb = mix(qvFogColour, colour.rgb, clamp(f, 0.0, 1.0));
    }
    gl_FragColor = colour;
}
)";

template <typename Shader>
Shader* shader(const char* source) {
    auto* s = new Shader;
    s->sourceType.setValue(SoShaderObject::GLSL_PROGRAM);
    s->sourceProgram.setValue(source);
    return s;
}

// Whether the frame being drawn uses the program: shapes ask nothing of GL
// when it does not.
bool frameUsesProgram = false;

// The browser's program, when it is the one in use.
GLuint ourProgram() {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program == 0) {
        return 0;
    }
    return glGetUniformLocation(static_cast<GLuint>(program), "qvLightCount") >= 0
               ? static_cast<GLuint>(program)
               : 0;
}

}  // namespace

PixelLighting::PixelLighting() : switch_(new SoSwitch) {
    switch_->ref();
    auto* program = new SoShaderProgram;
    program->shaderObject.set1Value(0, shader<SoVertexShader>(kVertexShader));
    program->shaderObject.set1Value(1, shader<SoFragmentShader>(kFragmentShader));
    switch_->addChild(program);
    setEnabled(true);
}

PixelLighting::~PixelLighting() {
    switch_->unref();
}

SoNode* PixelLighting::node() const {
    return switch_;
}

void PixelLighting::setEnabled(bool on) {
    switch_->whichChild.setValue(on ? 0 : SO_SWITCH_NONE);
}

bool PixelLighting::enabled() const {
    return switch_->whichChild.getValue() == 0;
}

void PixelLighting::setFrame(SoState* state, const FrameLook& look, bool on) {
    frameUsesProgram = on;
    if (!on) {
        return;
    }
    // The engine tells a program whether shapes are lit, and on both sides,
    // only when that changes in GL: after frames without the program (the
    // world before) it would never hear it.
    SoGLLazyElement::getInstance(state)->reset(
        state, SoLazyElement::LIGHT_MODEL_MASK | SoLazyElement::TWOSIDE_MASK);
    const GLuint program = ourProgram();
    if (program == 0) {
        return;
    }
    glUniform1i(glGetUniformLocation(program, "qvTexture"), 0);
    glUniform1i(glGetUniformLocation(program, "qvFogType"), look.fogType);
    glUniform1f(glGetUniformLocation(program, "qvFogRange"), look.fogRange);
    glUniform3fv(glGetUniformLocation(program, "qvFogColour"), 1, look.fogColour);
    glUniform1i(glGetUniformLocation(program, "qvFlat"), look.flat ? 1 : 0);
}

void PixelLighting::tellLights(SoState* state) {
    // Read whether or not the program is in use: a render cache made around
    // the shape then depends on both, and is made again once lights or the
    // program change (a cache made without the program would otherwise
    // draw the shape unlit under it).
    const int lightId = SoGLLightIdElement::get(state);
    const bool programElement = SoGLShaderProgramElement::get(state) != nullptr;
    if (!frameUsesProgram || !programElement) {
        return;
    }
    const GLuint program = ourProgram();
    if (program == 0) {
        return;
    }
    const int on = std::clamp(lightId + 1, 0, kMaxLights);
    glUniform1i(glGetUniformLocation(program, "qvLightCount"), on);
}

}  // namespace vrml
