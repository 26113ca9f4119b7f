#include "app/ButtonImages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "app/CommandTable.h"
#include "view/CommandIds.h"

namespace {

// Every glyph is drawn on a 16 x 15 grid.
constexpr QSizeF kGrid(16, 15);
const QColor kPaper(250, 250, 250);
const QColor kRed(200, 30, 30);
const QColor kGreen(30, 150, 50);
const QColor kBlue(40, 80, 190);
const QColor kYellow(240, 200, 40);
const QColor kBrown(150, 100, 50);

QPen InkPen(const QColor& color, qreal width = 1.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Page(QPainter& p, const QColor& ink, QRectF r) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(InkPen(ink));
    p.setBrush(kPaper);
    p.drawPath(path);
}

void DrawRecord(QPainter& p, const QColor& /*ink*/) {
    p.setPen(InkPen(QColor(90, 0, 0)));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(8, 7.5), 5.5, 5.5);
}

void DrawCapture(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
    p.drawRect(QRectF(5.5, 2.5, 5, 2));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8, 9), 3, 3);
}

void DrawNew(QPainter& p, const QColor& ink) {
    Page(p, ink, QRectF(3.5, 1.5, 9, 12));
}

void DrawOpen(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kYellow.darker(115));
    p.drawRect(QRectF(1.5, 3.5, 12, 9));
    p.setBrush(kYellow);
    QPolygonF lid{{3.5, 6.5}, {15.0, 6.5}, {12.5, 12.5}, {1.5, 12.5}};
    p.drawPolygon(lid);
}

void DrawSave(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kBlue);
    p.drawRect(QRectF(2.5, 1.5, 11, 12));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(5.5, 9.5, 5, 4));
}

void DrawCut(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink, 1.2));
    p.drawLine(QPointF(4, 1), QPointF(10, 10));
    p.drawLine(QPointF(12, 1), QPointF(6, 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 11.5), 2.2, 2.2);
    p.drawEllipse(QPointF(11.5, 11.5), 2.2, 2.2);
}

void DrawCopy(QPainter& p, const QColor& ink) {
    Page(p, ink, QRectF(1.5, 1.5, 8, 10));
    Page(p, ink, QRectF(6.5, 3.5, 8, 10));
}

void DrawPaste(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kBrown);
    p.drawRect(QRectF(1.5, 2.5, 10, 11));
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(QRectF(4.5, 1.5, 4, 2));
    Page(p, ink, QRectF(6.5, 5.5, 8, 9));
}

void DrawPrint(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    Page(p, ink, QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(170, 170, 175));
    p.drawRect(QRectF(1.5, 6.5, 13, 5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10.5, 7, 3));
}

void DrawAbout(QPainter& p, const QColor& /*ink*/) {
    p.setPen(InkPen(kBlue.darker()));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 7.5), 6.5, 6.5);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 16, 15), Qt::AlignCenter, "?");
}

void DrawHeadlight(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(8, 6), 4.5, 4.5);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(6, 10.5, 4, 3));
}

void DrawHome(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kRed);
    p.drawPolygon(QPolygonF{{1, 8}, {8, 1.5}, {15, 8}});
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 8, 9, 5.5));
    p.setBrush(kBrown);
    p.drawRect(QRectF(7, 9.5, 2.5, 4));
}

void Arrowhead(QPainter& p, QPointF tip, qreal angleDegrees, const QColor& color) {
    const qreal a = qDegreesToRadians(angleDegrees);
    const QPointF back(std::cos(a), std::sin(a));
    const QPointF side(-back.y(), back.x());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF{tip, tip - back * 4 + side * 2.5, tip - back * 4 - side * 2.5});
}

void DrawReload(QPainter& p, const QColor& /*ink*/) {
    p.setPen(InkPen(kGreen, 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(2.5, 2, 11, 11), 60 * 16, 270 * 16);
    Arrowhead(p, QPointF(12.5, 1.5), 20, kGreen);
}

void DrawLastView(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kPaper);
    QPainterPath eye;
    eye.moveTo(1, 7.5);
    eye.quadTo(8, 0, 15, 7.5);
    eye.quadTo(8, 15, 1, 7.5);
    p.drawPath(eye);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 7.5), 2.5, 2.5);
}

void DrawPlay(QPainter& p, const QColor& /*ink*/) {
    p.setPen(InkPen(kGreen.darker()));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{4, 2}, {13, 7.5}, {4, 13}});
}

void DrawLoop(QPainter& p, const QColor& /*ink*/) {
    p.setPen(InkPen(kBlue, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 3.5, 13, 8));
    Arrowhead(p, QPointF(11, 3.5), 0, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{6, 5.5}, {10.5, 7.5}, {6, 9.5}});
}

void DrawRecordView(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kRed);
    QPainterPath pin;
    pin.addEllipse(QPointF(8, 5.5), 4, 4);
    p.drawPath(pin);
    p.drawLine(QPointF(8, 9.5), QPointF(8, 14));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8, 5.5), 1.5, 1.5);
}

void DrawSearch(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink, 1.3));
    p.setBrush(QColor(190, 220, 250));
    p.drawEllipse(QPointF(6.5, 6), 4.5, 4.5);
    p.setPen(InkPen(kBrown, 2.5));
    p.drawLine(QPointF(10, 9.5), QPointF(14, 13.5));
}

void DrawHud(QPainter& p, const QColor& /*ink*/) {
    p.setPen(InkPen(kGreen.darker(), 1.2));
    p.setBrush(QColor(20, 40, 30));
    p.drawRect(QRectF(1.5, 2.5, 13, 10));
    p.setPen(InkPen(QColor(90, 240, 120)));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 10.5));
    p.drawLine(QPointF(4, 7.5), QPointF(12, 7.5));
}

void DrawRemember(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF{{4, 1.5}, {12, 1.5}, {12, 14}, {8, 10}, {4, 14}});
}

void DrawFigure(QPainter& p, const QColor& /*ink*/) {
    QRadialGradient shade(QPointF(6, 5), 8);
    shade.setColorAt(0, QColor(255, 255, 200));
    shade.setColorAt(1, kYellow.darker(140));
    p.setPen(InkPen(kYellow.darker(170)));
    p.setBrush(shade);
    p.drawEllipse(QPointF(8, 7.5), 6, 6);
}

void DrawFlyAround(QPainter& p, const QColor& ink) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 7.5), 3, 3);
    p.setPen(InkPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(0.5, 4.5, 15, 6));
    Arrowhead(p, QPointF(14, 9.5), 150, kRed);
}

void DrawRayHit(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(kRed));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(11, 7.5), 4, 4);
    p.drawEllipse(QPointF(11, 7.5), 1.5, 1.5);
    p.setPen(InkPen(ink, 1.2));
    p.drawLine(QPointF(1, 13), QPointF(10, 8.5));
}

void DrawTerrain(QPainter& p, const QColor& /*ink*/) {
    p.setPen(InkPen(kGreen.darker()));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{0.5, 13.5}, {5.5, 4}, {8.5, 9}, {11, 6}, {15.5, 13.5}});
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF{{4.3, 6.2}, {5.5, 4}, {6.7, 6.2}});
}

void DrawOption(QPainter& p, const QColor& ink) {
    QPolygonF gear;
    for (int i = 0; i < 16; ++i) {
        const qreal r = (i % 2 == 0) ? 7.0 : 4.8;
        const qreal a = i * M_PI / 8;
        gear << QPointF(8 + r * std::cos(a), 7.5 + r * std::sin(a));
    }
    p.setPen(InkPen(ink));
    p.setBrush(QColor(150, 150, 160));
    p.drawPolygon(gear);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8, 7.5), 2, 2);
}

void DrawGo(QPainter& p, const QColor& /*ink*/) {
    p.setPen(InkPen(kGreen.darker()));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF{{1, 5}, {8, 5}, {8, 1.5}, {15, 7.5}, {8, 13.5}, {8, 10}, {1, 10}});
}

void DrawPlaceholder(QPainter& p, const QColor& ink) {
    p.setPen(InkPen(ink));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 4.5, 13, 6));
}

using GlyphDraw = void (*)(QPainter&, const QColor& ink);

struct Glyph {
    unsigned id;
    GlyphDraw draw;
};

constexpr Glyph kGlyphs[] = {
    {ID_VCR_RECORD, DrawRecord},      {ID_CAPTURE_SCREEN, DrawCapture},
    {ID_FILE_NEW, DrawNew},           {ID_FILE_OPEN, DrawOpen},
    {ID_FILE_SAVE, DrawSave},         {ID_EDIT_CUT, DrawCut},
    {ID_EDIT_COPY, DrawCopy},         {ID_EDIT_PASTE, DrawPaste},
    {ID_FILE_PRINT, DrawPrint},       {ID_APP_ABOUT, DrawAbout},
    {ID_HEADLIGHT, DrawHeadlight},    {ID_GO_HOME, DrawHome},
    {ID_RELOAD, DrawReload},          {ID_SHOW_LAST_VIEWPOINT, DrawLastView},
    {ID_PLAY_TOUR, DrawPlay},         {ID_LOOP_TOUR, DrawLoop},
    {ID_RECORD_VIEW, DrawRecordView}, {ID_SEARCH, DrawSearch},
    {ID_HUD_DISPLAY, DrawHud},        {ID_REMEMBER_VIEW, DrawRemember},
    {ID_MOVE_FIGURE, DrawFigure},     {ID_FLY_AROUND, DrawFlyAround},
    {ID_CALC_RAY_HIT, DrawRayHit},    {ID_OPEN_TERRAIN, DrawTerrain},
    {ID_INVOKE_OPTION, DrawOption},   {ID_ADDRESS_GO, DrawGo},
    {ID_URL_COMBO, DrawPlaceholder},  {ID_RENDER_MODE, DrawHud},
    {ID_AVATAR_MODE, DrawFigure},     {ID_POINT_LIGHT, DrawHeadlight},
    {ID_CREATE_GROUND, DrawTerrain},  {ID_CHANGE_AVATAR, DrawRemember},
    {ID_CHANGE_SKY, DrawFlyAround},
};

GlyphDraw GlyphOf(unsigned id) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.id == id) {
            return glyph.draw;
        }
    }
    return DrawPlaceholder;
}

// The desktop theme's icons that mean what the command does.
struct ThemeName {
    unsigned id;
    const char* name;
};

constexpr ThemeName kThemeNames[] = {
    {ID_FILE_NEW, "document-new"},
    {ID_FILE_OPEN, "document-open"},
    {ID_FILE_SAVE, "document-save"},
    {ID_EDIT_CUT, "edit-cut"},
    {ID_EDIT_COPY, "edit-copy"},
    {ID_EDIT_PASTE, "edit-paste"},
    {ID_FILE_PRINT, "document-print"},
    {ID_APP_ABOUT, "help-about"},
    {ID_GO_HOME, "go-home"},
    {ID_RELOAD, "view-refresh"},
    {ID_PLAY_TOUR, "media-playback-start"},
    {ID_VCR_RECORD, "media-record"},
    {ID_SEARCH, "edit-find"},
    {ID_ADDRESS_GO, "go-jump"},
    {ID_CAPTURE_SCREEN, "camera-photo"},
};

QPixmap BlankPixmap(QSize size) {
    const qreal ratio = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A glyph scaled into rect of the painter.
void DrawGlyphIn(QPainter& p, unsigned id, const QRectF& rect, const QColor& ink) {
    p.save();
    p.translate(rect.topLeft());
    p.scale(rect.width() / kGrid.width(), rect.height() / kGrid.height());
    GlyphOf(id)(p, ink);
    p.restore();
}

// Vertical-bar image: a small glyph, then the caption.
void DrawCaptioned(QPainter& p, unsigned id, const char* caption, QSize size, const QColor& ink) {
    const qreal h = size.height();
    DrawGlyphIn(p, id, QRectF(1, 0.5, h * kGrid.width() / kGrid.height() - 1, h - 1), ink);
    QFont font = p.font();
    font.setPixelSize(qMax(8, size.height() - 4));
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(h + 2, 0, size.width() - h - 2, h), Qt::AlignLeft | Qt::AlignVCenter,
               caption);
}

}  // namespace

QPixmap ButtonImage(unsigned id, QSize size, const QPalette& palette) {
    const QColor ink = palette.color(QPalette::ButtonText);
    QPixmap pixmap = BlankPixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (const char* caption = VertBarCaption(id)) {
        DrawCaptioned(p, id, caption, size, ink);
    } else {
        DrawGlyphIn(p, id, QRectF(QPointF(0, 0), QSizeF(size)), ink);
    }
    return pixmap;
}

QIcon ButtonIcon(unsigned id, QSize size, const QPalette& palette) {
    QIcon drawn(ButtonImage(id, size, palette));
    if (VertBarCaption(id) != nullptr) {
        return drawn;  // the caption is part of the image
    }
    for (const ThemeName& theme : kThemeNames) {
        if (theme.id == id) {
            return QIcon::fromTheme(theme.name, drawn);
        }
    }
    return drawn;
}

QPixmap AppIconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    QRadialGradient sky(QPointF(12, 10), 20);
    sky.setColorAt(0, QColor(120, 180, 255));
    sky.setColorAt(1, QColor(20, 50, 140));
    p.setPen(QPen(QColor(10, 30, 90), 1.2));
    p.setBrush(sky);
    p.drawEllipse(QPointF(16, 16), 15, 15);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPolygonF front{{9, 13}, {19, 13}, {19, 23}, {9, 23}};
    const QPolygonF back = front.translated(5, -5);
    p.drawPolygon(front);
    p.drawPolygon(back);
    for (int i = 0; i < 4; ++i) {
        p.drawLine(front[i], back[i]);
    }
    return pixmap;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(AppIconPixmap(size));
    }
    return icon;
}
