#pragma once
// A multi-line edit whose text is exchanged with CR LF line breaks and limited to a
// number of stored bytes (Windows-1252, a line break counting two). Typing or pasting
// past the limit keeps only what fits.

#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    // 0 means no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int bytes);

    // Puts text in place of the selection, or at the caret when nothing is selected.
    void SetSelText(const QString &text);

private:
    void enforceLimit(int position, int added);

    int m_maxLength = 0;
    bool m_cutting = false;
};
