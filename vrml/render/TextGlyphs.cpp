#include "vrml/render/TextGlyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>

#include <GL/glu.h>

namespace vrml {
namespace {

constexpr qreal kPixelSize = 64;  // glyphs are set at this size, then scaled to the Text's

QFont fontFor(const TextStyle& s) {
    QFont font;
    const std::string family = s.family.empty() ? "SERIF" : s.family.front();
    if (family == "SANS") {
        font.setStyleHint(QFont::SansSerif);
        font.setFamily("sans-serif");
    } else if (family == "TYPEWRITER") {
        font.setStyleHint(QFont::TypeWriter);
        font.setFamily("monospace");
    } else if (family == "SERIF" || family.empty()) {
        font.setStyleHint(QFont::Serif);
        font.setFamily("serif");
    } else {
        font.setFamily(QString::fromStdString(family));
    }
    font.setPixelSize(static_cast<int>(kPixelSize));
    font.setBold(s.style == "BOLD" || s.style == "BOLDITALIC");
    font.setItalic(s.style == "ITALIC" || s.style == "BOLDITALIC");
    return font;
}

// The GLU tessellator turns the outlines (with their holes) into triangles.
class Tessellator {
  public:
    explicit Tessellator(std::vector<SbVec3f>& out) : out_(out), tess_(gluNewTess()) {
        gluTessCallback(tess_, GLU_TESS_BEGIN_DATA, reinterpret_cast<void (*)()>(&begin));
        gluTessCallback(tess_, GLU_TESS_VERTEX_DATA, reinterpret_cast<void (*)()>(&vertex));
        gluTessCallback(tess_, GLU_TESS_COMBINE_DATA, reinterpret_cast<void (*)()>(&combine));
        // An edge flag callback makes the tessellator hand out plain triangles.
        gluTessCallback(tess_, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<void (*)()>(&edgeFlag));
        gluTessProperty(tess_, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessNormal(tess_, 0, 0, 1);
    }
    ~Tessellator() { gluDeleteTess(tess_); }
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    void fill(const QList<QPolygonF>& outlines) {
        std::size_t count = 0;
        for (const QPolygonF& p : outlines) {
            count += static_cast<std::size_t>(p.size());
        }
        points_.clear();
        points_.reserve(count * 3);  // kept in place while the tessellator holds pointers
        gluTessBeginPolygon(tess_, this);
        for (const QPolygonF& outline : outlines) {
            gluTessBeginContour(tess_);
            for (const QPointF& q : outline) {
                points_.push_back({q.x(), q.y(), 0.0});
                gluTessVertex(tess_, points_.back().data(), points_.back().data());
            }
            gluTessEndContour(tess_);
        }
        gluTessEndPolygon(tess_);
        extra_.clear();
    }

  private:
    using Point = std::array<GLdouble, 3>;

    static void begin(GLenum, void*) {}
    static void edgeFlag(GLboolean, void*) {}
    static void vertex(void* data, void* self) {
        const auto* p = static_cast<const GLdouble*>(data);
        static_cast<Tessellator*>(self)->out_.emplace_back(static_cast<float>(p[0]),
                                                           static_cast<float>(p[1]), 0.0f);
    }
    static void combine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* self) {
        auto* t = static_cast<Tessellator*>(self);
        t->extra_.push_back(std::make_unique<Point>(Point{coords[0], coords[1], coords[2]}));
        *out = t->extra_.back()->data();
    }

    std::vector<SbVec3f>& out_;
    GLUtesselator* tess_;
    std::vector<Point> points_;
    std::vector<std::unique_ptr<Point>> extra_;
};

// How far the lines move sideways to meet their justification.
qreal majorShift(const std::string& justify, qreal width) {
    if (justify == "MIDDLE") {
        return -width / 2;
    }
    if (justify == "END") {
        return -width;
    }
    return 0;  // BEGIN, FIRST
}

// Where the first baseline stands (in glyph units, y down) for the minor
// justification of n lines a step apart.
qreal minorShift(const std::string& justify, const QFontMetricsF& m, qreal step, int n) {
    if (justify == "BEGIN") {
        return m.ascent();
    }
    if (justify == "MIDDLE") {
        return -((n - 1) * step) / 2 + (m.ascent() - m.descent()) / 2;
    }
    if (justify == "END") {
        return -(n - 1) * step;
    }
    return 0;  // FIRST
}

}  // namespace

std::vector<SbVec3f> textTriangles(const TextLayout& layout) {
    std::vector<SbVec3f> out;
    const TextStyle& s = layout.style;
    if (layout.lines.empty() || !(s.size > 0)) {
        return out;
    }
    const QFont font = fontFor(s);
    const QFontMetricsF metrics(font);
    const qreal step = kPixelSize * s.spacing;
    const int n = static_cast<int>(layout.lines.size());
    std::vector<QPainterPath> paths;
    qreal widest = 0;
    for (int i = 0; i < n; ++i) {
        QPainterPath path;
        path.addText(QPointF(0, 0), font, QString::fromUtf8(layout.lines[i].c_str()));
        qreal width = path.boundingRect().isEmpty() ? 0 : path.boundingRect().right();
        const float wanted = i < static_cast<int>(layout.lengths.size()) ? layout.lengths[i] : 0;
        if (wanted > 0 && width > 0) {
            const qreal sx = wanted / s.size * kPixelSize / width;
            path = QTransform::fromScale(sx, 1).map(path);
            width *= sx;
        }
        widest = std::max(widest, width);
        paths.push_back(path);
    }
    qreal squeeze = 1;
    if (layout.maxExtent > 0 && widest * s.size / kPixelSize > layout.maxExtent) {
        squeeze = layout.maxExtent / (widest * s.size / kPixelSize);
    }
    const qreal first = minorShift(s.minorJustify, metrics, step, n);
    Tessellator tess(out);
    for (int i = 0; i < n; ++i) {
        const int row = s.topToBottom ? i : n - 1 - i;
        const qreal width = paths[i].boundingRect().isEmpty() ? 0 : paths[i].boundingRect().right();
        QTransform place;
        place.translate(majorShift(s.majorJustify, width * squeeze), first + row * step);
        place.scale(squeeze, 1);
        tess.fill(place.map(paths[i]).toSubpathPolygons());
    }
    // Glyph units, y down, to the Text's own units, y up.
    const float scale = s.size / static_cast<float>(kPixelSize);
    for (SbVec3f& v : out) {
        v.setValue(v[0] * scale, -v[1] * scale, 0.0f);
    }
    for (std::size_t i = 0; i + 2 < out.size(); i += 3) {
        std::swap(out[i + 1], out[i + 2]);  // the flip turned them clockwise
    }
    return out;
}

}  // namespace vrml
