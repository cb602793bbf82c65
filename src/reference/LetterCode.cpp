/*
 * Turns GBK bytes into a letter code by walking them once: a byte from 0x81 up opens a two-byte
 * pair, which is looked up in a table by its lead and trail byte, and other bytes are copied.
 * LetterCode encodes the name to GBK first and runs the same walk.
 */
#include "reference/LetterCode.h"

#include "common/Gbk.h"
#include "reference/LetterCodeTable.h"

namespace {

// Row-major lookup: the row is the lead minus the first lead and the column is the trail minus the
// first trail; a pair outside the table's ranges gives a space, which the caller drops.
char firstLetter(unsigned char lead, unsigned char trail)
{
    if (lead < kLetterCodeFirstLead || lead > kLetterCodeLastLead
        || trail < kLetterCodeFirstTrail || trail > kLetterCodeLastTrail)
        return ' ';
    return kLetterCodeTable[(lead - kLetterCodeFirstLead) * kLetterCodeRowLength
                            + (trail - kLetterCodeFirstTrail)];
}

} // namespace

QByteArray LetterCodeOfGbk(const QByteArray& gbk)
{
    QByteArray code;
    code.reserve(gbk.size());
    int pendingLead = -1;
    for (const char c : gbk) {
        const auto byte = static_cast<unsigned char>(c);
        if (pendingLead < 0 && byte >= 0x81) {
            pendingLead = byte;
        } else if (pendingLead >= 0 && byte > 0x28) {
            const char letter = firstLetter(static_cast<unsigned char>(pendingLead), byte);
            if (letter != ' ')
                code.append(letter);
            pendingLead = -1;
        } else {
            code.append(c);
        }
    }
    return code;
}

QString LetterCode(const QString& name)
{
    // Everything the walk outputs is ASCII.
    return QString::fromLatin1(LetterCodeOfGbk(toGbk(name)));
}
