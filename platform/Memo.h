#pragma once
// A multi-line edit whose text is exchanged with CR LF line breaks and limited to a
// number of stored bytes (Windows-1252, a line break counting two). Past the limit it
// either keeps only what fits of a typed or pasted text, or refuses the whole change,
// as an edit control with a text limit refuses the key that would pass it.

#include <QPlainTextEdit>

#include <functional>

class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget *parent = nullptr);

    QString Text() const;
    // Shows the text whole, the limit notwithstanding.
    void SetText(const QString &text);
    // The text last given to SetText, as given, and whether the edit still holds just that.
    const QString &LoadedText() const { return m_loaded; }
    bool HoldsLoadedText() const;
    // 0 means no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int bytes);

    // Refuse whole: a key, a paste, a drop or SetSelText that would leave more than the
    // limit changes nothing. Otherwise what goes beyond the limit is cut off.
    void SetRefuseBeyondLimit(bool refuse) { m_refuse = refuse; }
    // What the limit counts; by default the text's bytes, a line break counting two.
    void SetStoredLength(std::function<qsizetype()> length) { m_storedLength = std::move(length); }
    qsizetype StoredLength() const;

    // Puts text in place of the selection, or at the caret when nothing is selected;
    // False when the limit refused it.
    bool SetSelText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // An edit, the undo of a step or its redo: what takes each back.
    enum class EditKind { Change, Undo, Redo };

    void enforceLimit(int position, int added);
    // Runs an edit; when it leaves the text over the limit and longer than before, the
    // edit is taken back and refused, leaving the text, the undo history and the modified
    // flag as they were.
    bool limitedEdit(const std::function<void()> &edit, qsizetype growth = -1, EditKind kind = EditKind::Change);

    int m_maxLength = 0;
    bool m_cutting = false;
    bool m_refuse = false;
    bool m_inEdit = false;
    std::function<qsizetype()> m_storedLength;
    QString m_loaded;
    QString m_loadedPlain;
};

// The edit's text with "\n" for each line break and every other character as it stands;
// unlike toPlainText(), a no-break space stays one.
QString MemoPlainText(const QPlainTextEdit &edit);
