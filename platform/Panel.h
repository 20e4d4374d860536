#pragma once
// A panel with a caption and a raised bevel; optionally a lowered bevel filling it.

#include <QFrame>
#include <QString>

class TPanel : public QFrame {
public:
    explicit TPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    void SetAlignment(Qt::Alignment alignment);
    // A lowered bevel just inside the raised one, as a bevel aligned to the client area draws it.
    void SetInnerBevel(bool on);
    // The raised bevel at the edge; off, only the inner lowered box frames the panel.
    void SetOuterBevel(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    bool m_innerBevel = false;
    bool m_outerBevel = true;
};
