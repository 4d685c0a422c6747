#include "platform/gfx/shaders_internal.h"

#include <string>
#include <vector>

#include "platform/os/log.h"

namespace vl::gfx::shaders {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Lighting made to read well on small coloured objects (shoes, props):
// a wrapped key light keeps the shadow side from going flat black, a dim
// cool fill from the other side keeps turned-away faces in their colour,
// the sky/ground ambient gives form from above, a faint highlight gives
// shape and a rim tinted by the surface lifts the silhouette off the
// backdrop. A soft shoulder rolls bright channels off instead of clipping
// them, so a lit pink stays pink rather than turning salmon or white.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uRimColor;
uniform vec3 uFillDir;
uniform vec3 uFillColor;
uniform vec4 uShape;  // rim strength, rim power, specular, shininess
uniform int uLit;
uniform int uTwoSided;
out vec4 fragColor;
vec3 shoulder(vec3 c) {
  const float knee = 0.8;
  vec3 over = max(c - knee, 0.0);
  return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}
void main() {
  vec4 base = texture(uMainTex, vUv) * uColor * vColor;
  if (uLit == 0) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (uTwoSided != 0 && !gl_FrontFacing) n = -n;
  vec3 v = normalize(uCameraPos - vWorldPos);
  vec3 l = -normalize(uKeyDir);
  float ndl = dot(n, l);
  float wrapped = max((ndl + 0.35) / 1.35, 0.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(l + v);
  float spec = uShape.z * pow(max(dot(n, h), 0.0), uShape.w) * smoothstep(0.0, 0.2, ndl);
  float rim = uShape.x * pow(1.0 - clamp(dot(n, v), 0.0, 1.0), uShape.y);
  float fill = max(dot(n, -normalize(uFillDir)), 0.0);
  vec3 lit = base.rgb * (ambient + uKeyColor * wrapped + uFillColor * fill);
  lit += uKeyColor * spec;
  lit += uRimColor * rim * (0.35 + 0.65 * base.rgb);
  fragColor = vec4(shoulder(lit), base.a);
}
)";

const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTex, vUv) * vColor;
  if (c.a < uAlphaCutoff) discard;
  fragColor = c;
}
)";

namespace {
std::string infoLog(GLuint id, bool program) {
  GLint len = 0;
  program ? glGetProgramiv(id, GL_INFO_LOG_LENGTH, &len) : glGetShaderiv(id, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> text(size_t(std::max(len, 1)));
  program ? glGetProgramInfoLog(id, len, nullptr, text.data())
          : glGetShaderInfoLog(id, len, nullptr, text.data());
  return text.data();
}

GlShader stage(GLenum type, const char* source, std::string_view name) {
  GlShader s = GlShader::make(type);
  glShaderSource(s.id(), 1, &source, nullptr);
  glCompileShader(s.id());
  GLint ok = 0;
  glGetShaderiv(s.id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log::warn("Renderer", std::string(name) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                              " shader: " + infoLog(s.id(), false));
    return {};
  }
  return s;
}
}  // namespace

GlProgram compile(const char* vertex, const char* fragment, std::string_view name) {
  GlShader vs = stage(GL_VERTEX_SHADER, vertex, name);
  GlShader fs = stage(GL_FRAGMENT_SHADER, fragment, name);
  if (!vs || !fs) return {};
  GlProgram p = GlProgram::make();
  glAttachShader(p.id(), vs.id());
  glAttachShader(p.id(), fs.id());
  glLinkProgram(p.id());
  GLint ok = 0;
  glGetProgramiv(p.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    log::warn("Renderer", std::string(name) + " program: " + infoLog(p.id(), true));
    return {};
  }
  glDetachShader(p.id(), vs.id());
  glDetachShader(p.id(), fs.id());
  return p;
}

}  // namespace vl::gfx::shaders
