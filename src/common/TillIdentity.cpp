/*
 * Reads the till's identity from data/till.id, accepting it only when it is exactly eight
 * lowercase hex digits, and otherwise makes a fresh one and tries to store it.
 */
#include "common/TillIdentity.h"

#include "common/AppPaths.h"
#include "common/FileBytes.h"
#include "common/LogCategories.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

bool isIdentity(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}$"));
    return form.match(text).hasMatch();
}

} // namespace

QString TillIdentity()
{
    const QString path = AppPaths::dataDir() + QStringLiteral("/till.id");
    // A missing or oversized file yields empty bytes, which fail the form check and lead to a new
    // identity.
    const LimitedFile file = ReadLimitedFile(path, 64);
    const QString stored = QString::fromLatin1(file.bytes).trimmed();
    if (isIdentity(stored))
        return stored;
    // Zero-padded to eight digits, so a small random value still matches the form.
    const QString identity = QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    if (!QDir().mkpath(AppPaths::dataDir()) || !WriteFileBytes(path, identity.toLatin1() + '\n'))
        qCWarning(lcApp) << "till identity not kept in" << path;
    return identity;
}
