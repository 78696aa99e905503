// The web viewer's WebGL2 renderer: the scene's triangles shaded as the
// desktop viewer shades them (two fixed lights and a little headlight, faces
// lit from the side the eye sees), its line segments over them in the
// preview style (flat shaded) and alone in the wireframe.
//
// Every position reaching the shaders is relative to the eye: uOffset moves
// the vertices from the scene's origin to the eye's, a translation worked
// out in double precision in JavaScript before it becomes float32, and the
// navigator's view matrix is asked for relative to the eye, so that it is a
// rotation alone. A float32 pipeline given world coordinates far from the
// origin would round the picture to coarse steps.

const kBackground = [0.2, 0.22, 0.26];

const kShadeVertex = `#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
uniform vec3 uOffset;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
void main() {
    vec3 world = aPosition + uOffset;
    vWorld = world;
    vNormal = aNormal;
    vColor = aColor;
    gl_Position = uProjection * uView * vec4(world, 1.0);
}
`;

const kShadeFragment = `#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
uniform int uOrtho;
uniform int uFlat;
uniform vec3 uViewDir;
out vec4 fragColor;
void main() {
    vec3 n = uFlat == 1 ? normalize(cross(dFdx(vWorld), dFdy(vWorld))) : normalize(vNormal);
    vec3 toEye = uOrtho == 1 ? -uViewDir : normalize(-vWorld);
    if (dot(n, toEye) < 0.0) n = -n;
    vec3 key = normalize(vec3(0.45, 0.8, 0.35));
    vec3 fill = normalize(vec3(-0.6, 0.35, -0.5));
    float dk = max(dot(n, key), 0.0);
    float df = max(dot(n, fill), 0.0);
    float dh = max(dot(n, toEye), 0.0);
    float s = pow(max(dot(n, normalize(key + toEye)), 0.0), 32.0) * 0.25;
    vec3 c = vColor * (0.22 + 0.6 * dk + 0.25 * df + 0.15 * dh) + vec3(s);
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
`;

const kLineVertex = `#version 300 es
layout(location = 0) in vec3 aPosition;
uniform vec3 uOffset;
uniform mat4 uView;
uniform mat4 uProjection;
void main() {
    gl_Position = uProjection * uView * vec4(aPosition + uOffset, 1.0);
}
`;

const kLineFragment = `#version 300 es
precision mediump float;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(uColor, 1.0);
}
`;

function compile(gl, type, source) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
    throw new Error('shader compilation failed: ' + gl.getShaderInfoLog(shader));
  }
  return shader;
}

function link(gl, vertex, fragment) {
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, vertex));
  gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragment));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
    throw new Error('shader linking failed: ' + gl.getProgramInfoLog(program));
  }
  const uniforms = {};
  const count = gl.getProgramParameter(program, gl.ACTIVE_UNIFORMS);
  for (let i = 0; i < count; ++i) {
    const name = gl.getActiveUniform(program, i).name;
    uniforms[name] = gl.getUniformLocation(program, name);
  }
  return { program, uniforms };
}

export class Renderer {
  /** @param canvas an HTMLCanvasElement; @param scene what loadScene gave */
  constructor(canvas, scene) {
    const gl = canvas.getContext('webgl2', { antialias: true, preserveDrawingBuffer: true });
    if (!gl) throw new Error('this browser offers no WebGL2');
    this.gl = gl;
    this.canvas = canvas;
    this.scene = scene;
    this.style = 'shaded';
    this.shade = link(gl, kShadeVertex, kShadeFragment);
    this.line = link(gl, kLineVertex, kLineFragment);

    const vbo = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
    gl.bufferData(gl.ARRAY_BUFFER, scene.vertexBytes, gl.STATIC_DRAW);
    const stride = scene.vertexStride;
    const attributes = (withShading) => {
      gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
      gl.enableVertexAttribArray(0);
      gl.vertexAttribPointer(0, 3, gl.FLOAT, false, stride, 0);
      if (!withShading) return;
      // The packed normal (signed 10-bit x, y, z) and the RGBA bytes, as the
      // desktop renderer reads them.
      gl.enableVertexAttribArray(1);
      gl.vertexAttribPointer(1, 4, gl.INT_2_10_10_10_REV, true, stride, 12);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, stride, 16);
    };
    this.triangleVao = gl.createVertexArray();
    gl.bindVertexArray(this.triangleVao);
    attributes(true);
    const ibo = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ibo);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, scene.triangles, gl.STATIC_DRAW);
    this.lineVao = gl.createVertexArray();
    gl.bindVertexArray(this.lineVao);
    attributes(false);
    const lbo = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, lbo);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, scene.lines, gl.STATIC_DRAW);
    gl.bindVertexArray(null);
  }

  /** Draws the scene as `navigator` sees it now; `camera` is its camera(). */
  draw(navigator, camera) {
    const gl = this.gl;
    const width = this.canvas.width;
    const height = this.canvas.height;
    const eye = camera.position;
    const view = navigator.viewMatrix(eye);
    const projection = navigator.projectionMatrix(width / height);
    const origin = this.scene.origin;
    // Double precision here, float32 from the uniform on.
    const offset = [origin[0] - eye[0], origin[1] - eye[1], origin[2] - eye[2]];

    gl.viewport(0, 0, width, height);
    gl.clearColor(kBackground[0], kBackground[1], kBackground[2], 1.0);
    gl.clearDepth(1.0);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.enable(gl.DEPTH_TEST);
    gl.depthFunc(gl.LEQUAL);
    gl.disable(gl.CULL_FACE);

    const fill = this.style !== 'wireframe';
    const lines = this.style !== 'shaded';
    if (fill) {
      if (lines) {
        gl.enable(gl.POLYGON_OFFSET_FILL);
        gl.polygonOffset(1.0, 1.0);
      }
      const { program, uniforms } = this.shade;
      gl.useProgram(program);
      gl.uniform3fv(uniforms.uOffset, offset);
      gl.uniformMatrix4fv(uniforms.uView, false, view);
      gl.uniformMatrix4fv(uniforms.uProjection, false, projection);
      gl.uniform1i(uniforms.uOrtho, camera.projection === 'orthographic' ? 1 : 0);
      // The preview style shades every triangle flat, as the desktop one.
      gl.uniform1i(uniforms.uFlat, this.style === 'preview' ? 1 : 0);
      gl.uniform3fv(uniforms.uViewDir, camera.direction);
      gl.bindVertexArray(this.triangleVao);
      gl.drawElements(gl.TRIANGLES, this.scene.triangles.length, gl.UNSIGNED_INT, 0);
      gl.disable(gl.POLYGON_OFFSET_FILL);
    }
    if (lines) {
      const { program, uniforms } = this.line;
      gl.useProgram(program);
      gl.uniform3fv(uniforms.uOffset, offset);
      gl.uniformMatrix4fv(uniforms.uView, false, view);
      gl.uniformMatrix4fv(uniforms.uProjection, false, projection);
      gl.uniform3fv(uniforms.uColor, fill ? [0.12, 0.12, 0.14] : [0.92, 0.92, 0.86]);
      if (!fill) gl.disable(gl.DEPTH_TEST);
      gl.bindVertexArray(this.lineVao);
      gl.drawElements(gl.LINES, this.scene.lines.length, gl.UNSIGNED_INT, 0);
      gl.enable(gl.DEPTH_TEST);
    }
    gl.bindVertexArray(null);
  }
}
