/*
 * Stores text settings as rows of table 记录 and builds each statement as text, with keys and values
 * quoted by sqlText. WriteSetting picks update or insert by asking SettingExists first.
 * WriteDefaultSettings seeds the defaults at start-up: two groups each inside one transaction that
 * commitGroup commits only when every insert of it succeeded, then three single keys.
 */
#include "storage/SettingsStore.h"

#include "common/LogCategories.h"
#include "storage/ConfigFile.h"
#include "storage/Connection.h"
#include "storage/SqlQuoting.h"

QString SettingsStore::ReadSetting(const QString& key, const QString& defaultValue) const
{
    QString value;
    // A query that cannot be opened leaves value empty, so the default comes back, as it does for
    // a stored empty text.
    if (m_db.openQuery(QStringLiteral("Select 记录信息 from 记录 where 记录内容='") + sqlText(key)
                       + u'\'')) {
        value = m_db.text(QStringLiteral("记录信息"));
        m_db.closeQuery();
    }
    return value.isEmpty() ? defaultValue : value;
}

bool SettingsStore::SettingExists(const QString& key) const
{
    if (!m_db.openQuery(QStringLiteral("Select 记录内容 from 记录")))
        return false;
    // The whole key column is opened and searched with find, using the same quoted criterion text
    // as the other statements.
    const bool found = m_db.find(QStringLiteral("记录内容='") + sqlText(key) + u'\'');
    m_db.closeQuery();
    return found;
}

bool SettingsStore::UpdateSetting(const QString& key, const QString& value)
{
    // With no row of this key, nothing changes, which is why WriteSetting checks that the key
    // exists first.
    return m_db.execute(QStringLiteral("update 记录 set 记录信息 = '") + sqlText(value)
                        + QStringLiteral("' where 记录内容 = '") + sqlText(key) + u'\'');
}

bool SettingsStore::InsertSetting(const QString& key, const QString& value)
{
    return m_db.execute(QStringLiteral("insert into 记录 (记录内容,记录信息) values ('")
                        + sqlText(key) + QStringLiteral("','") + sqlText(value)
                        + QStringLiteral("')"));
}

void SettingsStore::WriteSetting(const QString& key, const QString& value)
{
    if (SettingExists(key))
        UpdateSetting(key, value);
    else
        InsertSetting(key, value);
}

void SettingsStore::WriteDefaultSettings(const QString& iniPath)
{
    // Each group is written whole or not at all: its sentinel must never
    // stand in the table without the rest of the group.
    if (!SettingExists(QStringLiteral("字体大小"))) {
        Transaction group(m_db);
        // The && chain skips every insert after the first failure. 字体大小, the sentinel checked
        // above, belongs to this group, so a group left uncommitted is tried again at the next
        // start.
        bool ok = InsertSetting(QStringLiteral("小票类型"), QStringLiteral("0"));
        ok = ok && InsertSetting(QStringLiteral("设置类型"), QStringLiteral("1"));
        ok = ok && InsertSetting(QStringLiteral("字体大小"), QStringLiteral("9|9|9|9|9|9|12|9|9|12|12"));
        ok = ok && InsertSetting(QStringLiteral("勾选加粗"), QStringLiteral("0|0|0|0|0|0|1|0|0|1|1"));
        ok = ok && InsertSetting(QStringLiteral("票头"), QStringLiteral("微信点餐"));
        ok = ok && InsertSetting(QStringLiteral("店铺名称"), QStringLiteral("白云快餐"));
        commitGroup(group, ok);
    }
    if (!SettingExists(QStringLiteral("附带信息1勾选"))) {
        // The ini entries are read before the transaction opens. TX equal to Y switches on the
        // second extra line, and an empty DHH falls back to the sample phone text.
        const QString tx = ReadConfigEntry(iniPath, QStringLiteral("TX"), QString(), false);
        const QString phone = ReadConfigEntry(iniPath, QStringLiteral("DHH"), QString(), false);
        const QString qq = ReadConfigEntry(iniPath, QStringLiteral("QQ"), QString(), false);
        Transaction group(m_db);
        bool ok = InsertSetting(QStringLiteral("附带信息1勾选"), QStringLiteral("1"));
        ok = ok && InsertSetting(QStringLiteral("附带信息2勾选"), tx == QStringLiteral("Y") ? QStringLiteral("1") : QStringLiteral("0"));
        ok = ok && InsertSetting(QStringLiteral("附带信息1"), phone.isEmpty() ? QStringLiteral("订餐电话:1305526****") : phone);
        ok = ok && InsertSetting(QStringLiteral("附带信息2"), qq);
        commitGroup(group, ok);
    }
    // Each key is written on its own, outside any transaction, so a partial earlier run fills in
    // only the keys that are missing.
    for (const QString& key : {QStringLiteral("顶部图片勾选"), QStringLiteral("底部图片勾选"),
                              QStringLiteral("打印份数")}) {
        if (!SettingExists(key))
            WriteSetting(key, QStringLiteral("1"));
    }
}

void SettingsStore::commitGroup(Transaction& group, bool written)
{
    // When a write has already failed, commit is not tried, and the connection's last error is
    // logged.
    if (!written || !group.commit())
        qCWarning(lcStorage) << "default settings not written:" << m_db.lastError();
}
