/*
 * Checks the toolbar pictures pixel by pixel. Each kind is drawn normal and disabled at 16 and 32
 * pixels, turned into an image of one fixed format and tested for being neither blank nor full,
 * free of colour when disabled, and different from the other kinds. The icons built from these
 * pictures are then compared with them. The last slot checks no picture: on request it writes a
 * sheet of them for a person to look at.
 */
#include <QtTest>

#include <QImage>
#include <QPainter>

#include "app/Glyphs.h"

namespace {

// One fixed format, so that comparing two images compares their pixels and not the way the
// platform stores its pixmaps.
QImage imageOf(GlyphKind kind, bool disabled, int size)
{
    return GlyphPixmap(kind, disabled, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts a pixel as soon as it is not fully transparent, so the soft edges of a drawn line count
// too.
int inkedPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++n;
    return n;
}

} // namespace

class tst_glyphs : public QObject
{
    Q_OBJECT

private slots:
    void everyKindHasBothPictures_data();
    void everyKindHasBothPictures();
    void kindsLookDifferent();
    void iconCarriesBothModesAndIsCached();
    void unknownKindGivesNothing();
    void writeSheet();
};

// One row for each kind and size. The kind travels as an int and is cast back in the test.
void tst_glyphs::everyKindHasBothPictures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    for (GlyphKind kind : allGlyphKinds())
        for (int size : { 16, 32 })
            QTest::addRow("kind %d at %d", int(kind), size) << int(kind) << size;
}

void tst_glyphs::everyKindHasBothPictures()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    const QImage normal = imageOf(GlyphKind(kind), false, size);
    const QImage disabled = imageOf(GlyphKind(kind), true, size);
    QCOMPARE(normal.size(), QSize(size, size));
    QCOMPARE(disabled.size(), QSize(size, size));

    // a picture, not a blank square and not a filled one
    const int area = size * size;
    // The bounds use whole-number division. At 16 pixels the area is 256, so the normal picture
    // needs more than 25 inked pixels and the disabled one more than 12; at 32 pixels more than
    // 102 and 51.
    QVERIFY2(inkedPixels(normal) > area / 10, "normal picture is nearly blank");
    QVERIFY2(inkedPixels(normal) < area, "normal picture leaves no background");
    QVERIFY2(inkedPixels(disabled) > area / 20, "disabled picture is nearly blank");
    QVERIFY(normal != disabled);

    // the disabled picture holds no colour: only greys and white
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb c = disabled.pixel(x, y);
            if (qAlpha(c) == 0)
                continue;
            // Neighbouring channels may differ by 2, so 120, 121, 119 still counts as grey and
            // 120, 124, 120 does not. Fully transparent pixels were skipped, as their colour is
            // not seen.
            QVERIFY2(qAbs(qRed(c) - qGreen(c)) <= 2 && qAbs(qGreen(c) - qBlue(c)) <= 2,
                     qPrintable(QStringLiteral("coloured pixel at %1,%2").arg(x).arg(y)));
        }
    }
}

void tst_glyphs::kindsLookDifferent()
{
    const QList<GlyphKind> kinds = allGlyphKinds();
    // Fails when a kind is added to the enumeration but not to the list, which would leave it out
    // of the other tests.
    QCOMPARE(kinds.size(), GlyphKindCount);
    for (int size : { 16, 32 }) {
        QList<QImage> normals;
        QList<QImage> disableds;
        for (GlyphKind kind : kinds) {
            normals << imageOf(kind, false, size);
            disableds << imageOf(kind, true, size);
        }
        for (int i = 0; i < kinds.size(); ++i) {
            // Starting at i + 1 visits each pair once and does not compare a picture with itself.
            for (int j = i + 1; j < kinds.size(); ++j) {
                const QByteArray pair = QStringLiteral("kinds %1 and %2 at %3").arg(i).arg(j).arg(size).toLatin1();
                QVERIFY2(normals[i] != normals[j], pair.constData());
                QVERIFY2(disableds[i] != disableds[j], pair.constData());
            }
        }
    }
}

void tst_glyphs::iconCarriesBothModesAndIsCached()
{
    for (GlyphKind kind : allGlyphKinds()) {
        const QIcon icon = Glyph(kind);
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes(QIcon::Normal).contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes(QIcon::Normal).contains(QSize(32, 32)));
        QVERIFY(icon.availableSizes(QIcon::Disabled).contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes(QIcon::Disabled).contains(QSize(32, 32)));

        // the icon hands out our own pictures, not Qt's generated grey version
        const QImage normal = icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        // The ratio 1.0 keeps the pixmap at 16 by 16 on a high-resolution screen; otherwise it
        // could not equal the picture it is compared with.
        const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(normal, imageOf(kind, false, 16));
        QCOMPARE(disabled, imageOf(kind, true, 16));

        // Copies of one icon share their key while an icon built anew gets another, so equal keys
        // show that the second call built nothing.
        QCOMPARE(Glyph(kind).cacheKey(), icon.cacheKey());
    }
}

// Both sides of the valid range are tried: -1, and GlyphKindCount as the first number past the
// end. A size of 0 is refused for a valid kind too.
void tst_glyphs::unknownKindGivesNothing()
{
    QVERIFY(Glyph(GlyphKind(GlyphKindCount)).isNull());
    QVERIFY(Glyph(GlyphKind(-1)).isNull());
    QVERIFY(GlyphPixmap(GlyphKind(GlyphKindCount), false).isNull());
    QVERIFY(GlyphPixmap(GlyphKind::Today, false, 0).isNull());
}

// With QUILLARY_GLYPH_SHEET set to a file name, draws every glyph on a button
// face, enlarged: 16-pixel normal and disabled rows, then the 32-pixel ones.
void tst_glyphs::writeSheet()
{
    const QString path = qEnvironmentVariable("QUILLARY_GLYPH_SHEET");
    if (path.isEmpty())
        QSKIP("set QUILLARY_GLYPH_SHEET to a file name to get the sheet");

    const QList<GlyphKind> kinds = allGlyphKinds();
    const int cell = 80;
    const int perRow = 8;
    // Rounds up, so a last band that is not full still gets its place: 20 kinds make (20 + 7) / 8
    // = 3 bands, and the sheet is 640 by 960.
    const int bands = (int(kinds.size()) + perRow - 1) / perRow;
    QImage sheet(cell * perRow, cell * 4 * bands, QImage::Format_RGB32);
    sheet.fill(QColor(192, 192, 192));
    QPainter p(&sheet);
    for (int i = 0; i < kinds.size(); ++i) {
        // Each 80-pixel cell holds a 64-pixel picture with a margin of 8. Kind 9 is the second in
        // the second band, so it starts at x 88 and y 328, with its other three pictures below it.
        const int x = (i % perRow) * cell + 8;
        const int y = (i / perRow) * cell * 4 + 8;
        p.drawImage(QRect(x, y, 64, 64), imageOf(kinds[i], false, 16));
        p.drawImage(QRect(x, y + cell, 64, 64), imageOf(kinds[i], true, 16));
        p.drawImage(QRect(x, y + 2 * cell, 64, 64), imageOf(kinds[i], false, 32));
        p.drawImage(QRect(x, y + 3 * cell, 64, 64), imageOf(kinds[i], true, 32));
    }
    // The painter has to let go of the image before the image is saved.
    p.end();
    QVERIFY(sheet.save(path));
}

QTEST_MAIN(tst_glyphs)
#include "tst_glyphs.moc"
