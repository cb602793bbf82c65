/*
 * Caps the length of text in a single-line or multi-line edit. QLineEdit uses a validator that
 * rejects any edit making the text too long. QPlainTextEdit has no validator hook, so each change
 * beyond the limit is undone by restoring the last accepted text.
 */
#include "widgets/LengthLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QValidator>
#include <memory>

namespace {

class LengthValidator final : public QValidator {
public:
    LengthValidator(int maxLength, QObject* parent) : QValidator(parent), m_max(maxLength) {}
    State validate(QString& input, int&) const override
    {
        // Only Invalid and Acceptable are returned, so an over-long edit is refused outright
        // instead of being held as intermediate.
        return input.size() > m_max ? Invalid : Acceptable;
    }

private:
    int m_max;
};

} // namespace

void LimitLength(QLineEdit* edit, int maxLength)
{
    edit->setValidator(new LengthValidator(maxLength, edit));
}

void LimitLength(QPlainTextEdit* edit, int maxLength)
{
    // The last text within the limit, to go back to.
    auto accepted = std::make_shared<QString>(edit->toPlainText());
    // The lambda holds the shared pointer, which keeps `accepted` alive for as long as the
    // connection exists. Text already longer than the limit when this is set up still counts as
    // accepted.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, accepted, maxLength] {
        const QString text = edit->toPlainText();
        if (text.size() <= maxLength) {
            *accepted = text;
            return;
        }
        // The cursor is moved back by the number of characters just added. With a limit of 10,
        // "abcdefgh" and "xyz" pasted at the end, the cursor sits at 11 and goes back to 8.
        const int position = edit->textCursor().position() - int(text.size() - accepted->size());
        // Blocking signals stops setPlainText from calling this handler again.
        const QSignalBlocker blocker(edit);
        edit->setPlainText(*accepted);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(qBound(0, position, int(accepted->size())));
        edit->setTextCursor(cursor);
    });
}
