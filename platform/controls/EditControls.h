#pragma once

// Edit fields: the single-line field, which takes only characters that
// Windows-1250 can represent and at most its limit of them, and the
// multi-line field, which wraps.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

#include "platform/core/WinTypes.h"

// Typing or pasting a character outside the code page does nothing: a paste
// holding one is refused whole, never shortened or replaced by '?'.
class Windows1250Validator : public QValidator {
public:
    enum class Refusal {
        None,
        Character,
        Length
    };

    explicit Windows1250Validator(QLineEdit* field);
    void SetLimit(int characters) { m_limit = characters; }
    int Limit() const { return m_limit; }
    State validate(QString& input, int& pos) const override;
    // Why the last input was refused.
    Refusal LastRefusal() const { return m_lastRefusal; }

private:
    int m_limit = 0;  // 0: none
    // The field's length before the change under validation: Qt has already
    // put the new text into the field when it asks.
    int m_currentLength = 0;
    mutable Refusal m_lastRefusal = Refusal::None;
};

// A refused character or a character beyond the limit gives a beep; a
// character the code page lacks also shows the refused-character note.
class LineEditControl : public QLineEdit {
public:
    LineEditControl(DWORD style, DWORD exStyle, QWidget* parent);
    // In characters. Text already longer (set by the program) stays; the
    // user can only shorten it.
    void SetLimit(int characters);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FitMasksToLimit();
    void OnInputRejected();

    Windows1250Validator* m_validator;
    bool m_clientEdge;
};

// Read-only, it shows a path that does not fit with its folder part
// shortened in the middle; its text stays the whole path.
class MultiLineEditControl : public QPlainTextEdit {
public:
    MultiLineEditControl(DWORD style, DWORD exStyle, QWidget* parent);

    void SetText(const QString& text);
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Fits(const QString& text) const;
    void ShowFittingText();

    QString m_text;
};
