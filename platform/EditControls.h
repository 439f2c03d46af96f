#pragma once

// Edit fields: the single-line field, which takes only characters that
// Windows-1250 can represent and at most its limit of them, and the
// multi-line field, which wraps.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

#include "platform/WinTypes.h"

// Typing or pasting a character outside the code page does nothing: a paste
// holding one is refused whole, never shortened or replaced by '?'.
class Windows1250Validator : public QValidator {
public:
    explicit Windows1250Validator(QLineEdit* field);
    void SetLimit(int characters) { m_limit = characters; }
    State validate(QString& input, int& pos) const override;

private:
    int m_limit = 0;  // 0: none
    // The field's length before the change under validation: Qt has already
    // put the new text into the field when it asks.
    int m_currentLength = 0;
};

class LineEditControl : public QLineEdit {
public:
    LineEditControl(DWORD style, DWORD exStyle, QWidget* parent);
    // In characters. Text already longer (set by the program) stays; the
    // user can only shorten it.
    void SetLimit(int characters) { m_validator->SetLimit(characters); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Windows1250Validator* m_validator;
};

class MultiLineEditControl : public QPlainTextEdit {
public:
    MultiLineEditControl(DWORD style, DWORD exStyle, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
