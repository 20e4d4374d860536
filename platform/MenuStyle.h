#pragma once
// The application's style with menus as Windows draws them: a disabled item can be
// highlighted, by the keyboard and by the pointer, and is drawn grey on the highlight.

#include <QProxyStyle>

class TMenuStyle : public QProxyStyle {
public:
    // On a fresh instance of the style the application has now.
    TMenuStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
