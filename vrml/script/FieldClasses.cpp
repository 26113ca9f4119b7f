#include "vrml/script/FieldClasses.h"

namespace vrml {

// The field types of the VRML97 ECMAScript binding, as one ECMAScript 5
// function: given the engine's native helpers it defines the constructors as
// globals and returns them, with the node proxy maker, for the host's use.
const char* fieldClassesSource() {
    return R"JS((function (global, natives) {
'use strict';
function def(proto, name, fn) {
    Object.defineProperty(proto, name, {value: fn, writable: true, configurable: true});
}
function num(v) { return Number(v); }
function indexAs(proto, names) {
    names.forEach(function (n, i) {
        Object.defineProperty(proto, i, {
            get: function () { return this[n]; },
            set: function (v) { this[n] = num(v); },
            configurable: true
        });
    });
}
function fmt(v) { return String(Math.round(v * 1e6) / 1e6); }

function SFVec2f(x, y) {
    if (!(this instanceof SFVec2f)) { return new SFVec2f(x, y); }
    this.x = num(x || 0); this.y = num(y || 0);
}
indexAs(SFVec2f.prototype, ['x', 'y']);
def(SFVec2f.prototype, 'add', function (v) { return new SFVec2f(this.x + v.x, this.y + v.y); });
def(SFVec2f.prototype, 'subtract', function (v) { return new SFVec2f(this.x - v.x, this.y - v.y); });
def(SFVec2f.prototype, 'multiply', function (s) { return new SFVec2f(this.x * s, this.y * s); });
def(SFVec2f.prototype, 'divide', function (s) { return new SFVec2f(this.x / s, this.y / s); });
def(SFVec2f.prototype, 'dot', function (v) { return this.x * v.x + this.y * v.y; });
def(SFVec2f.prototype, 'length', function () { return Math.sqrt(this.dot(this)); });
def(SFVec2f.prototype, 'negate', function () { return new SFVec2f(-this.x, -this.y); });
def(SFVec2f.prototype, 'normalize', function () {
    var l = this.length(); return l > 0 ? this.divide(l) : new SFVec2f(0, 0);
});
def(SFVec2f.prototype, 'toString', function () { return fmt(this.x) + ' ' + fmt(this.y); });

function SFVec3f(x, y, z) {
    if (!(this instanceof SFVec3f)) { return new SFVec3f(x, y, z); }
    this.x = num(x || 0); this.y = num(y || 0); this.z = num(z || 0);
}
indexAs(SFVec3f.prototype, ['x', 'y', 'z']);
def(SFVec3f.prototype, 'add', function (v) { return new SFVec3f(this.x + v.x, this.y + v.y, this.z + v.z); });
def(SFVec3f.prototype, 'subtract', function (v) { return new SFVec3f(this.x - v.x, this.y - v.y, this.z - v.z); });
def(SFVec3f.prototype, 'multiply', function (s) { return new SFVec3f(this.x * s, this.y * s, this.z * s); });
def(SFVec3f.prototype, 'divide', function (s) { return new SFVec3f(this.x / s, this.y / s, this.z / s); });
def(SFVec3f.prototype, 'dot', function (v) { return this.x * v.x + this.y * v.y + this.z * v.z; });
def(SFVec3f.prototype, 'cross', function (v) {
    return new SFVec3f(this.y * v.z - this.z * v.y, this.z * v.x - this.x * v.z, this.x * v.y - this.y * v.x);
});
def(SFVec3f.prototype, 'length', function () { return Math.sqrt(this.dot(this)); });
def(SFVec3f.prototype, 'negate', function () { return new SFVec3f(-this.x, -this.y, -this.z); });
def(SFVec3f.prototype, 'normalize', function () {
    var l = this.length(); return l > 0 ? this.divide(l) : new SFVec3f(0, 0, 0);
});
def(SFVec3f.prototype, 'toString', function () { return fmt(this.x) + ' ' + fmt(this.y) + ' ' + fmt(this.z); });

function SFColor(r, g, b) {
    if (!(this instanceof SFColor)) { return new SFColor(r, g, b); }
    this.r = num(r || 0); this.g = num(g || 0); this.b = num(b || 0);
}
indexAs(SFColor.prototype, ['r', 'g', 'b']);
// Hue in degrees, saturation and value from 0 to 1.
def(SFColor.prototype, 'setHSV', function (h, s, v) {
    h = ((num(h) % 360) + 360) % 360 / 60; s = num(s); v = num(v);
    var i = Math.floor(h), f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    var c = [[v, t, p], [q, v, p], [p, v, t], [p, q, v], [t, p, v], [v, p, q]][i % 6];
    this.r = c[0]; this.g = c[1]; this.b = c[2];
});
def(SFColor.prototype, 'getHSV', function () {
    var max = Math.max(this.r, this.g, this.b), min = Math.min(this.r, this.g, this.b), d = max - min, h = 0;
    if (d > 0) {
        if (max === this.r) { h = 60 * (((this.g - this.b) / d) % 6); }
        else if (max === this.g) { h = 60 * ((this.b - this.r) / d + 2); }
        else { h = 60 * ((this.r - this.g) / d + 4); }
    }
    if (h < 0) { h += 360; }
    return [h, max > 0 ? d / max : 0, max];
});
def(SFColor.prototype, 'toString', function () { return fmt(this.r) + ' ' + fmt(this.g) + ' ' + fmt(this.b); });

function quat(r) {
    var l = Math.sqrt(r.x * r.x + r.y * r.y + r.z * r.z), s = Math.sin(r.angle / 2);
    if (l === 0) { return [0, 0, 0, 1]; }
    return [r.x / l * s, r.y / l * s, r.z / l * s, Math.cos(r.angle / 2)];
}
function fromQuat(q) {
    var w = Math.max(-1, Math.min(1, q[3])), s = Math.sqrt(1 - w * w);
    if (s < 1e-9) { return new SFRotation(0, 0, 1, 0); }
    return new SFRotation(q[0] / s, q[1] / s, q[2] / s, 2 * Math.acos(w));
}
function SFRotation(a, b, c, d) {
    if (!(this instanceof SFRotation)) { return new SFRotation(a, b, c, d); }
    if (a instanceof SFVec3f && b instanceof SFVec3f) {
        var from = a.normalize(), to = b.normalize(), axis = from.cross(to), l = axis.length();
        var angle = Math.atan2(l, from.dot(to));
        if (l < 1e-9) {
            axis = Math.abs(from.x) < 0.9 ? from.cross(new SFVec3f(1, 0, 0)) : from.cross(new SFVec3f(0, 1, 0));
        }
        axis = axis.normalize();
        this.x = axis.x; this.y = axis.y; this.z = axis.z; this.angle = angle;
    } else if (a instanceof SFVec3f) {
        this.x = a.x; this.y = a.y; this.z = a.z; this.angle = num(b || 0);
    } else {
        this.x = num(a || 0); this.y = num(b || 0);
        this.z = arguments.length < 3 ? 1 : num(c || 0); this.angle = num(d || 0);
    }
}
indexAs(SFRotation.prototype, ['x', 'y', 'z', 'angle']);
def(SFRotation.prototype, 'getAxis', function () { return new SFVec3f(this.x, this.y, this.z); });
def(SFRotation.prototype, 'setAxis', function (v) { this.x = v.x; this.y = v.y; this.z = v.z; });
def(SFRotation.prototype, 'inverse', function () { return new SFRotation(this.x, this.y, this.z, -this.angle); });
// This rotation, then r.
def(SFRotation.prototype, 'multiply', function (r) {
    var a = quat(r), b = quat(this);
    return fromQuat([a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
                     a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
                     a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
                     a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]]);
});
def(SFRotation.prototype, 'multVec', function (v) {
    var q = quat(this), u = new SFVec3f(q[0], q[1], q[2]), w = q[3];
    var t = u.cross(v).multiply(2);
    return v.add(t.multiply(w)).add(u.cross(t));
});
def(SFRotation.prototype, 'slerp', function (r, t) {
    var a = quat(this), b = quat(r), d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3], i;
    if (d < 0) { d = -d; b = [-b[0], -b[1], -b[2], -b[3]]; }
    var k0 = 1 - t, k1 = t;
    if (d < 0.9999) {
        var o = Math.acos(d), s = Math.sin(o);
        k0 = Math.sin((1 - t) * o) / s; k1 = Math.sin(t * o) / s;
    }
    var q = [];
    for (i = 0; i < 4; ++i) { q.push(a[i] * k0 + b[i] * k1); }
    return fromQuat(q);
});
def(SFRotation.prototype, 'toString', function () {
    return fmt(this.x) + ' ' + fmt(this.y) + ' ' + fmt(this.z) + ' ' + fmt(this.angle);
});

function SFImage(x, y, comp, array) {
    if (!(this instanceof SFImage)) { return new SFImage(x, y, comp, array); }
    this.x = num(x || 0) | 0; this.y = num(y || 0) | 0; this.comp = num(comp || 0) | 0;
    this.array = array ? MFInt32.apply(null, array) : new MFInt32();
}
Object.defineProperty(SFImage.prototype, 'width', {get: function () { return this.x; }});
Object.defineProperty(SFImage.prototype, 'height', {get: function () { return this.y; }});
def(SFImage.prototype, 'toString', function () {
    return this.x + ' ' + this.y + ' ' + this.comp + (this.array.length ? ' ' + this.array.join(' ') : '');
});

// The MF types are arrays of their own kind: length and index access as usual.
function mfType(name, item) {
    var proto = Object.create(Array.prototype);
    function MF() {
        var a = [], i;
        for (i = 0; i < arguments.length; ++i) { a.push(item(arguments[i])); }
        Object.setPrototypeOf(a, proto);
        return a;
    }
    MF.prototype = proto;
    def(proto, 'constructor', MF);
    def(proto, 'toString', function () {
        return '[' + Array.prototype.map.call(this, function (v) { return String(v); }).join(', ') + ']';
    });
    global[name] = MF;
    return MF;
}
function same(v) { return v; }
var MFInt32 = mfType('MFInt32', function (v) { return num(v) | 0; });
var MFFloat = mfType('MFFloat', num);
var MFTime = mfType('MFTime', num);
var MFString = mfType('MFString', function (v) { return String(v); });
mfType('MFVec2f', same); mfType('MFVec3f', same); mfType('MFColor', same);
mfType('MFRotation', same); mfType('MFNode', same);

// VrmlMatrix: four rows of four numbers, row-major, vectors as rows (v * M).
function VrmlMatrix() {
    if (!(this instanceof VrmlMatrix)) { return VrmlMatrix.apply(Object.create(VrmlMatrix.prototype), arguments); }
    var i, v = arguments.length === 16 ? arguments : [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
    for (i = 0; i < 4; ++i) { this[i] = [num(v[i * 4]), num(v[i * 4 + 1]), num(v[i * 4 + 2]), num(v[i * 4 + 3])]; }
    return this;
}
function mat(rows) { var m = new VrmlMatrix(); for (var i = 0; i < 4; ++i) { m[i] = rows[i].slice(); } return m; }
function mul(a, b) {
    var r = [[], [], [], []], i, j, k, s;
    for (i = 0; i < 4; ++i) { for (j = 0; j < 4; ++j) {
        for (s = 0, k = 0; k < 4; ++k) { s += a[i][k] * b[k][j]; }
        r[i][j] = s;
    } }
    return mat(r);
}
def(VrmlMatrix.prototype, 'multLeft', function (m) { return mul(m, this); });
def(VrmlMatrix.prototype, 'multRight', function (m) { return mul(this, m); });
def(VrmlMatrix.prototype, 'transpose', function () {
    var r = [[], [], [], []], i, j;
    for (i = 0; i < 4; ++i) { for (j = 0; j < 4; ++j) { r[j][i] = this[i][j]; } }
    return mat(r);
});
def(VrmlMatrix.prototype, 'inverse', function () {
    var a = [], inv = [], i, j, k, p, t;
    for (i = 0; i < 4; ++i) { a.push(this[i].slice()); inv.push([0, 0, 0, 0]); inv[i][i] = 1; }
    for (i = 0; i < 4; ++i) {
        for (p = i, j = i + 1; j < 4; ++j) { if (Math.abs(a[j][i]) > Math.abs(a[p][i])) { p = j; } }
        if (Math.abs(a[p][i]) < 1e-12) { return new VrmlMatrix(); }
        t = a[i]; a[i] = a[p]; a[p] = t; t = inv[i]; inv[i] = inv[p]; inv[p] = t;
        for (t = a[i][i], k = 0; k < 4; ++k) { a[i][k] /= t; inv[i][k] /= t; }
        for (j = 0; j < 4; ++j) { if (j !== i) {
            for (t = a[j][i], k = 0; k < 4; ++k) { a[j][k] -= t * a[i][k]; inv[j][k] -= t * inv[i][k]; }
        } }
    }
    return mat(inv);
});
def(VrmlMatrix.prototype, 'multVecMatrix', function (v) {
    var r = [], j;
    for (j = 0; j < 4; ++j) { r[j] = v.x * this[0][j] + v.y * this[1][j] + v.z * this[2][j] + this[3][j]; }
    return new SFVec3f(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
});
def(VrmlMatrix.prototype, 'multMatrixVec', function (v) {
    var r = [], i;
    for (i = 0; i < 4; ++i) { r[i] = this[i][0] * v.x + this[i][1] * v.y + this[i][2] * v.z + this[i][3]; }
    return new SFVec3f(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
});
def(VrmlMatrix.prototype, 'setTransform', function (t, r, s, so, c) {
    var m = new VrmlMatrix(), step;
    function apply(n) { m = mul(m, n); }
    function translate(v) { var n = new VrmlMatrix(); n[3] = [v.x, v.y, v.z, 1]; return n; }
    function rotate(rot) {
        var n = new VrmlMatrix(), X = new SFVec3f(1, 0, 0), Y = new SFVec3f(0, 1, 0), Z = new SFVec3f(0, 0, 1);
        [X, Y, Z].forEach(function (axis, i) { var v = rot.multVec(axis); n[i] = [v.x, v.y, v.z, 0]; });
        return n;
    }
    if (c) { apply(translate(c.negate())); }
    if (s) {
        if (so) { apply(rotate(so.inverse())); }
        step = new VrmlMatrix(); step[0][0] = s.x; step[1][1] = s.y; step[2][2] = s.z; apply(step);
        if (so) { apply(rotate(so)); }
    }
    if (r) { apply(rotate(r)); }
    if (c) { apply(translate(c)); }
    if (t) { apply(translate(t)); }
    for (var i = 0; i < 4; ++i) { this[i] = m[i]; }
});
def(VrmlMatrix.prototype, 'getTransform', function (t, r, s) {
    var sx = new SFVec3f(this[0][0], this[0][1], this[0][2]), sy = new SFVec3f(this[1][0], this[1][1], this[1][2]);
    var sz = new SFVec3f(this[2][0], this[2][1], this[2][2]);
    if (t) { t.x = this[3][0]; t.y = this[3][1]; t.z = this[3][2]; }
    if (s) { s.x = sx.length(); s.y = sy.length(); s.z = sz.length(); }
    if (r) {
        var q = fromQuat(matQuat(sx.normalize(), sy.normalize(), sz.normalize()));
        r.x = q.x; r.y = q.y; r.z = q.z; r.angle = q.angle;
    }
});
function matQuat(x, y, z) {
    var tr = x.x + y.y + z.z, s;
    if (tr > 0) { s = Math.sqrt(tr + 1) * 2; return [(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, s / 4]; }
    if (x.x > y.y && x.x > z.z) { s = Math.sqrt(1 + x.x - y.y - z.z) * 2; return [s / 4, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s]; }
    if (y.y > z.z) { s = Math.sqrt(1 + y.y - x.x - z.z) * 2; return [(y.x + x.y) / s, s / 4, (z.y + y.z) / s, (z.x - x.z) / s]; }
    s = Math.sqrt(1 + z.z - x.x - y.y) * 2; return [(z.x + x.z) / s, (z.y + y.z) / s, s / 4, (x.y - y.x) / s];
}
def(VrmlMatrix.prototype, 'toString', function () {
    var rows = [], i;
    for (i = 0; i < 4; ++i) { rows.push(this[i].map(fmt).join(' ')); }
    return rows.join('\n');
});

// SFNode: a proxy whose fields are the node's, read and written through the host.
function SFNode(text) {
    if (text instanceof SFNode) { return text; }  // the same node
    var n = natives.nodeFromText(String(text));
    if (n === null) { throw new TypeError('SFNode: the text holds no node'); }
    return n;
}
def(SFNode.prototype, 'toString', function () { return natives.nodeText(this); });
var nodeHandler = {
    get: function (target, key) {
        if (typeof key === 'symbol' || key in SFNode.prototype) { return SFNode.prototype[key]; }
        return natives.nodeGet(target, key);
    },
    set: function (target, key, value) { natives.nodeSet(target, key, value); return true; },
    has: function (target, key) { return natives.nodeHas(target, key); }
};
function nodeProxy(target) {
    Object.setPrototypeOf(target, SFNode.prototype);
    return new Proxy(target, nodeHandler);
}

// A field value of a node that writes itself back to the node when changed.
function bindValue(value, node, key) {
    return new Proxy(value, {set: function (t, k, v) {
        t[k] = v; natives.nodeSet(node, key, t); return true;
    }});
}

global.SFVec2f = SFVec2f; global.SFVec3f = SFVec3f; global.SFColor = SFColor;
global.SFRotation = SFRotation; global.SFImage = SFImage; global.SFNode = SFNode;
global.VrmlMatrix = VrmlMatrix;
return {SFVec2f: SFVec2f, SFVec3f: SFVec3f, SFColor: SFColor, SFRotation: SFRotation,
        SFImage: SFImage, SFNode: SFNode, MFInt32: MFInt32, MFFloat: MFFloat, MFTime: MFTime,
        MFString: MFString, MFVec2f: global.MFVec2f, MFVec3f: global.MFVec3f,
        MFColor: global.MFColor, MFRotation: global.MFRotation, MFNode: global.MFNode,
        nodeProxy: nodeProxy, bindValue: bindValue};
}))JS";
}

}  // namespace vrml
