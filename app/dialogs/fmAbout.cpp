/*
 * Builds a box of fixed size with the program's icon, name, version and three figures for free
 * system resources. The constructor settles the window style in m_params first, because the window
 * flags and the border width follow from it, and creates the controls after that. The figures stay
 * blank until FormShow reads them, so a new showing gives new values. paintEvent adds the border
 * line that the style asks for.
 */
#include "app/dialogs/fmAbout.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FormBuilder.h"
#include "platform/Panel.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <qdrawutil.h>

namespace {

// The panel's bevels: lowered outside, raised inside.
class AboutPanel : public TPanel {
public:
    using TPanel::TPanel;

protected:
    // Takes the place of TPanel's own painting, which is not called. The raised frame starts one
    // pixel further in, so it does not cover the lowered one.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        qDrawShadePanel(&p, rect(), palette(), true, 1);
        qDrawShadePanel(&p, rect().adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

} // namespace

// The number goes in unscaled and the separator is read at each call: 85 gives "85,0 %" where the
// separator is a comma.
QString FreeResourceText(quint16 percent)
{
    // Whole percentages: the decimal is always 0, behind the system's decimal separator.
    return QString::number(percent) + Clock::Formats().decimalSeparator + QStringLiteral("0 %");
}

// Later shapes cover earlier ones, so the page, its red head, the rings, the lines and the quill
// have to be painted in this order. Antialiasing is off by default, which keeps blended colours
// out of the edges.
QPixmap ProgramIcon()
{
    // A page of the calendar with a quill across it, in the 16 standard colours.
    const QColor black(0, 0, 0), navy(0, 0, 128), maroon(128, 0, 0), grey(128, 128, 128), silver(192, 192, 192),
        white(255, 255, 255), red(255, 0, 0), yellow(255, 255, 0);
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(black);
    p.setBrush(white);
    // The outline takes one pixel more than the size given, so it covers x 3 to 25 and y 5 to 29;
    // the red band from (4, 6), 21 wide, fits just inside it.
    p.drawRect(3, 5, 22, 24);
    p.fillRect(4, 6, 21, 6, red);
    p.fillRect(7, 3, 2, 5, grey);
    p.fillRect(19, 3, 2, 5, grey);
    p.setPen(silver);
    // Gives lines at y 15, 19, 23 and 27; the loop below gives columns at x 9, 13, 17 and 21.
    for (int y = 15; y < 28; y += 4)
        p.drawLine(6, y, 22, y);
    p.setPen(navy);
    for (int x = 9; x < 23; x += 4)
        p.drawLine(x, 13, x, 27);
    QPainterPath quill;
    quill.moveTo(30, 1);
    quill.cubicTo(24, 3, 17, 10, 13, 22);
    quill.lineTo(15, 23);
    quill.cubicTo(21, 15, 28, 8, 30, 1);
    p.setPen(maroon);
    p.setBrush(yellow);
    p.drawPath(quill);
    p.setPen(black);
    p.drawLine(13, 22, 11, 27);
    p.end();
    return QPixmap::fromImage(img);
}

TfrmAbout::TfrmAbout(QWidget *owner) : TForm(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    // What the dialog border style with no border icons asks for, then our own changes to it.
    m_params.Style = WS_CAPTION | DS_MODALFRAME;
    m_params.ExStyle = WS_EX_DLGMODALFRAME;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. This call takes WS_DLGFRAME out, so the
    // caption test below fails and the window becomes frameless, while the WS_BORDER that is left
    // makes border 1.
    CreateParams(m_params);
    Qt::WindowFlags flags = Qt::Dialog;
    if ((m_params.Style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    else
        flags |= Qt::FramelessWindowHint;
    setWindowFlags(flags);

    // The client area and, with no caption bar, a one-pixel border around it.
    const int border = (m_params.Style & WS_BORDER) ? 1 : 0;
    // With a border of 1 the client area is 300 by 334, one pixel more on each side than the
    // panel, which leaves room for the line.
    SetFixedClient(298 + 2 * border, 332 + 2 * border);
    setFont(PixelFont(QStringLiteral("Arial"), 13));
    SetBlackText(this);

    pnlAbout = new AboutPanel(this);
    pnlAbout->setObjectName(QStringLiteral("pnlAbout"));
    pnlAbout->setGeometry(border, border, 298, 332);

    imgAbout = new QLabel(pnlAbout);
    imgAbout->setObjectName(QStringLiteral("imgAbout"));
    imgAbout->setGeometry(14, 12, 37, 41);
    imgAbout->setScaledContents(true);
    imgAbout->setPixmap(ProgramIcon());

    lblName = NamedLabel(pnlAbout, "lblName", QStringLiteral("Quillary"), 64, 10, 218, 36, Qt::AlignRight);
    lblName->setFont(PixelFont(QStringLiteral("Arial Narrow"), 29, true));
    lblVersion = NamedLabel(pnlAbout, "lblVersion", QStringLiteral("Version 1.02.02 for Win 3.x"), 64, 48, 218, 16,
                            Qt::AlignRight);

    bvlAbout = new QFrame(pnlAbout);
    bvlAbout->setObjectName(QStringLiteral("bvlAbout"));
    bvlAbout->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bvlAbout->setGeometry(10, 92, 277, 193);

    lblResources = NamedLabel(pnlAbout, "lblResources", QStringLiteral("Resources:"), 26, 108, 120, 18);
    lblGDI = NamedLabel(pnlAbout, "lblGDI", QStringLiteral("Free GDI:"), 50, 144, 100, 18);
    lblSystem = NamedLabel(pnlAbout, "lblSystem", QStringLiteral("Free System:"), 50, 184, 100, 18);
    lblUser = NamedLabel(pnlAbout, "lblUser", QStringLiteral("Free User:"), 50, 224, 100, 18);
    lblFreeGDI = NamedLabel(pnlAbout, "lblFreeGDI", QString(), 160, 144, 80, 18, Qt::AlignRight);
    lblFreeSystem = NamedLabel(pnlAbout, "lblFreeSystem", QString(), 160, 184, 80, 18, Qt::AlignRight);
    lblFreeUser = NamedLabel(pnlAbout, "lblFreeUser", QString(), 160, 224, 80, 18, Qt::AlignRight);
    for (QLabel *l : {lblName, lblVersion, lblResources, lblGDI, lblSystem, lblUser, lblFreeGDI, lblFreeSystem,
                      lblFreeUser})
        l->setFocusPolicy(Qt::NoFocus);

    // A child of the form and not of the panel, so its position adds the border (212, 297) and it
    // has to lie above the panel.
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(border + 211, border + 296, 75, 25);
    btnOK->setDefault(true);
    btnOK->raise();
    BindClick(btnOK, [this](QObject *s) { btnOKClick(s); });
}

// The XOR flips WS_DLGFRAME: it goes away because the style passed in has it set through
// WS_CAPTION. A second call on the same params would put it back.
void TfrmAbout::CreateParams(TCreateParams &params) const
{
    params.Style |= WS_POPUP;
    params.Style ^= WS_DLGFRAME;
}

void TfrmAbout::FormShow()
{
    lblFreeGDI->setText(FreeResourceText(GetFreeSystemResources(GFSR_GDIRESOURCES)));
    lblFreeSystem->setText(FreeResourceText(GetFreeSystemResources(GFSR_SYSTEMRESOURCES)));
    lblFreeUser->setText(FreeResourceText(GetFreeSystemResources(GFSR_USERRESOURCES)));
    // In the centre of the screen.
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    btnOK->setFocus();
}

void TfrmAbout::btnOKClick(QObject *)
{
    Close();
}

void TfrmAbout::paintEvent(QPaintEvent *event)
{
    TForm::paintEvent(event);
    if (m_params.Style & WS_BORDER) {
        QPainter p(this);
        p.setPen(Qt::black);
        // One less in width and height, because the one-pixel pen would otherwise draw the right
        // and bottom lines outside the window.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
