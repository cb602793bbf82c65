/*
 * Builds and runs the 打印设置 dialog, a tab control holding a settings page, a font page and a direct
 * printer section, with the copy count and the buttons below it. LoadSettings fills the controls
 * from SettingsStore when the dialog is built. 应用设置 and 确认 both go through ApplySettings, which
 * runs CheckEntries and then SaveSettings, writing the chosen pictures to their files and every
 * value back to the store. A picture row keeps the bytes of a newly chosen file until it is
 * applied. In 默认设置 mode the picture and font controls are disabled.
 */
#include "receipt/PrintSettingsWindow.h"

#include "common/AppPaths.h"
#include "common/Dialogs.h"
#include "common/FileBytes.h"
#include "common/Numbers.h"
#include "receipt/DefaultPictures.h"
#include "receipt/DirectPrinterSection.h"
#include "receipt/PngImage.h"
#include "receipt/PrintSettingsRules.h"
#include "receipt/ReceiptStyle.h"
#include "storage/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace {

// ChoosePicture warns, but still accepts the picture, when either side is wider or taller than
// this many pixels.
constexpr int kLargestAdvisedPicture = 430;
// Room kept below and right of the lowest and rightmost control of a page.
constexpr int kPagePadding = 4;

// Holds one label per font row, in the order of the size and bold controls that buildFontPage
// creates.
const char16_t* const kSectionLabels[kSectionCount] = {
    u"票头：", u"店铺名称：", u"支付方式：", u"下单时间：", u"表单标题：", u"表单内容：",
    u"合计：", u"减免标题：", u"减免内容：", u"已支付：", u"桌号送餐信息："};

// An empty name leaves the object name unset. A width of 0 or less lets the widget size itself to
// its hint.
template<typename W> W* place(W* widget, const QString& name, int x, int y, int width = -1)
{
    if (!name.isEmpty())
        widget->setObjectName(name);
    widget->move(x, y);
    // Sized now rather than when shown, so the pages can be measured.
    if (width > 0)
        widget->resize(width, widget->sizeHint().height());
    else
        widget->adjustSize();
    return widget;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    // Moved 3 pixels down so the label's text lines up with a line edit or box placed at the same
    // y.
    l->move(x, y + 3);
    l->adjustSize();
    return l;
}

// Gives the "1"/"0" form that LoadSettings compares against for the check box settings.
QString flagText(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

PrintSettingsWindow::PrintSettingsWindow(SettingsStore& settings, std::function<void()> refreshPreview,
                                         std::function<ReceiptContent()> currentReceipt, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_refreshPreview(std::move(refreshPreview))
{
    setWindowTitle(QStringLiteral("打印设置"));

    label(this, QStringLiteral("小票类型："), 8, 8);
    m_paperType = place(new QComboBox(this), QStringLiteral("组合框_小票类型"), 80, 8, 100);
    m_paperType->addItems({QStringLiteral("58小票"), QStringLiteral("80小票")});
    m_mode = place(new QComboBox(this), QStringLiteral("组合框_设置类型"), 200, 8, 100);
    m_mode->addItems({QStringLiteral("默认设置"), QStringLiteral("自定义")});

    m_tabs = place(new QTabWidget(this), QStringLiteral("选择夹1"), 6, 41);
    m_tabs->resize(312, 409);
    auto* settingsPage = new QWidget;
    auto* fontPage = new QWidget;
    m_tabs->addTab(settingsPage, QStringLiteral("设置"));
    m_tabs->addTab(fontPage, QStringLiteral("字体设置"));
    buildSettingsPage(settingsPage);
    buildFontPage(fontPage);
    m_direct = new DirectPrinterSection(m_settings, std::move(currentReceipt));
    m_tabs->addTab(m_direct, QStringLiteral("直接打印"));

    // The tab control grows to what its pages hold, so that with the
    // platform's fonts and style no control falls below its page; the rows
    // under it move down by as much.
    for (QWidget* page : std::initializer_list<QWidget*>{settingsPage, fontPage, m_direct}) {
        const QRect used = page->childrenRect();
        // Each page's minimum size covers its lowest and rightmost child plus the padding, so the
        // tab control's size hint below can grow to fit it.
        page->setMinimumSize(used.right() + 1 + kPagePadding, used.bottom() + 1 + kPagePadding);
    }
    // For example, a size hint of 430 against the set 409 gives grown 21: the dialog becomes 538
    // high and the bottom row moves to y 476.
    const int grown = std::max(0, m_tabs->minimumSizeHint().height() - m_tabs->height());
    m_tabs->resize(m_tabs->width(), m_tabs->height() + grown);
    setFixedSize(331, 517 + grown);

    const int bottomRow = 455 + grown;
    label(this, QStringLiteral("小票打印份数："), 8, bottomRow);
    m_copies = place(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("编辑框份数"), 104, bottomRow, 40);
    auto* apply =
        place(new QPushButton(QStringLiteral("应用设置"), this), QStringLiteral("按钮2"), 160, bottomRow + 1, 80);
    auto* confirm =
        place(new QPushButton(QStringLiteral("确认"), this), QStringLiteral("按钮1"), 248, bottomRow + 1, 72);
    apply->setAutoDefault(false);
    confirm->setAutoDefault(false);

    // Index 0 is 默认设置, which disables the picture and font controls.
    connect(m_mode, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetCustomControlsEnabled(index != 0); });
    // Any text that textToInt reads as 0 or less is replaced at once with "1". That replacement
    // fires this handler again, but "1" passes and nothing further happens.
    connect(m_copies, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (textToInt(text) <= 0)
            m_copies->setText(QStringLiteral("1"));
    });
    connect(apply, &QPushButton::clicked, this, [this] { ApplySettings(); });
    connect(confirm, &QPushButton::clicked, this, &PrintSettingsWindow::ConfirmSettings);

    // Runs last because it needs every control, including the font rows and the direct section, to
    // exist already.
    LoadSettings();
}

void PrintSettingsWindow::buildSettingsPage(QWidget* page)
{
    m_extra1Enabled = place(new QCheckBox(QStringLiteral("打印附带信息1："), page), QStringLiteral("选择框1"), 8, 32);
    m_extra1 = place(new QLineEdit(QStringLiteral("订餐电话:1305526****"), page), QStringLiteral("编辑框1"), 136, 32, 168);
    m_extra2Enabled = place(new QCheckBox(QStringLiteral("打印附带信息2："), page), QStringLiteral("选择框2"), 8, 64);
    m_extra2 = place(new QLineEdit(QStringLiteral("订餐微信号:wqmt****"), page), QStringLiteral("编辑框2"), 136, 64, 168);

    const auto pictureRow = [&](PictureRow& row, const QString& checkText, const QString& suffix,
                                const QString& buttonName, int y, const QString& boxName) {
        row.enabled = place(new QCheckBox(checkText, page), QStringLiteral("选择框") + suffix, 8, y + 3);
        row.path = place(new QLineEdit(page), QString(), 122, y, 142);
        row.path->setReadOnly(true);
        row.choose = place(new QPushButton(QStringLiteral("选择"), page), buttonName, 264, y + 1, 40);
        row.box = place(new QLabel(page), boxName, 12, y + 31);
        row.box->resize(288, 120);
        row.box->setAlignment(Qt::AlignCenter);
        // The lambda keeps a reference to the row. m_top and m_bottom are members, so the
        // reference stays valid as long as the dialog.
        connect(row.choose, &QPushButton::clicked, this, [this, &row] { ChoosePicture(row); });
    };
    pictureRow(m_top, QStringLiteral("打印顶部图片："), QStringLiteral("3"), QStringLiteral("顶部图片选择按钮1"), 96,
               QStringLiteral("图片框1"));
    // Named only here because pictureRow gives the path edit no name.
    m_top.path->setObjectName(QStringLiteral("编辑框_顶部图片"));
    m_top.file = AppPaths::topPicturePath();
    m_top.defaultBytes = defaultTopPictureBytes();
    pictureRow(m_bottom, QStringLiteral("打印底部图片："), QStringLiteral("4"), QStringLiteral("顶部图片选择按钮2"), 251,
               QStringLiteral("图片框2"));
    m_bottom.path->setObjectName(QStringLiteral("编辑框_底部图片"));
    m_bottom.file = AppPaths::bottomPicturePath();
    m_bottom.defaultBytes = defaultBottomPictureBytes();
}

void PrintSettingsWindow::buildFontPage(QWidget* page)
{
    label(page, QStringLiteral("字体大小允许的设定范围 7-30"), 8, 29);
    label(page, QStringLiteral("（已支付除外）"), 200, 29);
    for (int n = 1; n <= kSectionCount; ++n) {
        // The rows sit 32 apart from y 56, so the eleventh row is at y 376.
        const int y = 56 + 32 * (n - 1);
        label(page, QString::fromUtf16(kSectionLabels[n - 1]), 8, y);
        label(page, QStringLiteral("字体大小："), 100, y);
        m_sizes.append(place(new QLineEdit(QStringLiteral("9"), page),
                             QStringLiteral("编辑框字体大小") + QString::number(n), 164, y, 78));
        m_bolds.append(place(new QCheckBox(QStringLiteral("加粗"), page),
                             QStringLiteral("选择框_加粗_") + QString::number(n), 252, y));
    }
}

void PrintSettingsWindow::LoadSettings()
{
    const auto read = [&](const char16_t* key) { return m_settings.ReadSetting(QString::fromUtf16(key)); };
    // Only 0 selects the first entry; any other stored value selects the second.
    m_paperType->setCurrentIndex(textToInt(read(u"小票类型")) == 0 ? 0 : 1);
    m_mode->setCurrentIndex(textToInt(read(u"设置类型")) == 0 ? 0 : 1);
    SetCustomControlsEnabled(m_mode->currentIndex() != 0);

    m_extra1Enabled->setChecked(read(u"附带信息1勾选") == u"1");
    m_extra2Enabled->setChecked(read(u"附带信息2勾选") == u"1");
    for (PictureRow* row : {&m_top, &m_bottom}) {
        const PngFile stored = readPngFile(row->file);
        // The stored file is shown when readPngFile finds it usable; otherwise the built-in
        // default is shown. The path edit stays empty, so SaveSettings leaves the file alone
        // unless a new picture is chosen.
        showPicture(*row, stored.status == PngFile::Status::Usable ? stored.image
                                                                    : loadPngFromBytes(row->defaultBytes));
    }
    // An empty stored text keeps the sample text the edit was created with.
    if (const QString text = read(u"附带信息1"); !text.isEmpty())
        m_extra1->setText(text);
    if (const QString text = read(u"附带信息2"); !text.isEmpty())
        m_extra2->setText(text);
    m_top.enabled->setChecked(read(u"顶部图片勾选") == u"1");
    m_bottom.enabled->setChecked(read(u"底部图片勾选") == u"1");
    // A stored count of 0 or less, or an empty one, is turned into "1" by the textChanged handler.
    m_copies->setText(read(u"打印份数"));

    // The settings hold one entry per row, joined with '|'. "9|12" sets only the first two sizes
    // and leaves the rest at their "9". A bold flag with no entry is unchecked.
    const QStringList sizes = read(u"字体大小").split(u'|');
    const QStringList bolds = read(u"勾选加粗").split(u'|');
    for (int i = 0; i < kSectionCount; ++i) {
        if (i < sizes.size())
            m_sizes[i]->setText(sizes[i]);
        m_bolds[i]->setChecked(i < bolds.size() && textToInt(bolds[i]) != 0);
    }
}

void PrintSettingsWindow::showPicture(PictureRow& row, const QImage& image)
{
    // A null image clears the box. Otherwise the picture is scaled to fit the 288×120 box while
    // keeping its aspect ratio.
    row.box->setPixmap(image.isNull() ? QPixmap()
                                      : QPixmap::fromImage(image.scaled(row.box->size(), Qt::KeepAspectRatio,
                                                                        Qt::SmoothTransformation)));
}

void PrintSettingsWindow::ChoosePicture(PictureRow& row)
{
    const QString path = Dialogs::current().openFileName(this, QString(), QStringLiteral("PNG图片|*.png"));
    // A cancelled file dialog returns an empty path.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    // A picture the receipt could not use would later print as nothing at
    // all: refuse it and keep the picture there was.
    PngFile chosen = readPngFile(path);
    if (chosen.status == PngFile::Status::TooLarge) {
        showMessage(this, QStringLiteral("图片太大，请选择4096×4096像素以内的PNG图片。"), DialogIcon::Information);
        return;
    }
    if (chosen.status != PngFile::Status::Usable) {
        showMessage(this, QStringLiteral("所选文件不是可用的PNG图片。"), DialogIcon::Information);
        return;
    }
    const QImage image = chosen.image;
    // The file's own bytes are kept, so applying writes exactly the chosen file rather than a
    // re-encoded image.
    row.chosenBytes = std::move(chosen.bytes);
    row.path->setText(path);
    showPicture(row, image);
    if (image.width() > kLargestAdvisedPicture || image.height() > kLargestAdvisedPicture) {
        showMessage(this,
                    QStringLiteral("选用图片时建议选用较低清晰度的图片，图片过于清晰将影响您的打印速度。"),
                    DialogIcon::Warning);
    }
}

// The paper type, the extra lines, the copies and the direct section stay editable in both modes.
void PrintSettingsWindow::SetCustomControlsEnabled(bool enabled)
{
    for (PictureRow* row : {&m_top, &m_bottom}) {
        row->enabled->setEnabled(enabled);
        row->path->setEnabled(enabled);
        row->choose->setEnabled(enabled);
    }
    for (int i = 0; i < kSectionCount; ++i) {
        m_sizes[i]->setEnabled(enabled);
        m_bolds[i]->setEnabled(enabled);
    }
}

bool PrintSettingsWindow::CheckEntries()
{
    // The copy count is normalised before the font sizes are checked, even when a later check
    // fails.
    m_copies->setText(CheckedCopies(m_copies->text()));
    QStringList sizes;
    for (const QLineEdit* box : m_sizes)
        sizes.append(box->text());
    const FontSizeCheck check = CheckFontSizes(sizes);
    // A negative failingBox means every size passed. The direct section then checks its entries
    // and stores the address it accepted in m_directAddress; on failure its tab is brought
    // forward.
    if (check.failingBox < 0) {
        if (m_direct->check(&m_directAddress))
            return true;
        m_tabs->setCurrentWidget(m_direct);
        return false;
    }
    Dialogs::current().message(this, QStringLiteral("提示"), check.message, DialogIcon::Information,
                               DialogButtons::Ok, DialogAnswer::Ok);
    QLineEdit* box = m_sizes[check.failingBox];
    // Index 1 is the font page, so the failing size box is visible before it takes focus.
    m_tabs->setCurrentIndex(1);
    box->setFocus();
    box->selectAll();
    return false;
}

bool PrintSettingsWindow::ApplySettings()
{
    if (!CheckEntries())
        return false;
    // When the 字体大小 setting is missing, only the message is shown and nothing is written. The
    // preview still refreshes and true is returned, so 确认 still closes.
    if (!m_settings.SettingExists(QStringLiteral("字体大小")))
        showMessage(this, QStringLiteral("设置失败.错误7763"), DialogIcon::None);
    else
        SaveSettings();
    if (m_refreshPreview)
        m_refreshPreview();
    return true;
}

void PrintSettingsWindow::SaveSettings()
{
    for (PictureRow* row : {&m_top, &m_bottom}) {
        // A row whose path edit is empty had no picture chosen in this dialog, so its file is kept
        // as it is.
        if (row->path->text().isEmpty())
            continue;
        WriteFileBytes(row->file, row->chosenBytes);
    }
    QStringList sizes, bolds;
    for (int i = 0; i < kSectionCount; ++i) {
        // Sizes are stored as the number textToInt reads, not as the text that was typed.
        sizes.append(QString::number(textToInt(m_sizes[i]->text())));
        bolds.append(flagText(m_bolds[i]));
    }
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("小票类型"), QString::number(m_paperType->currentIndex())},
        {QStringLiteral("设置类型"), QString::number(m_mode->currentIndex())},
        {QStringLiteral("附带信息1勾选"), flagText(m_extra1Enabled)},
        {QStringLiteral("附带信息2勾选"), flagText(m_extra2Enabled)},
        {QStringLiteral("顶部图片勾选"), flagText(m_top.enabled)},
        {QStringLiteral("底部图片勾选"), flagText(m_bottom.enabled)},
        {QStringLiteral("附带信息1"), m_extra1->text()},
        {QStringLiteral("附带信息2"), m_extra2->text()},
        {QStringLiteral("打印份数"), QString::number(textToInt(m_copies->text()))},
        {QStringLiteral("字体大小"), sizes.join(u'|')},
        {QStringLiteral("勾选加粗"), bolds.join(u'|')}};
    for (const auto& [key, value] : values)
        m_settings.UpdateSetting(key, value);
    // Saves the address accepted by CheckEntries, not whatever the section holds now.
    m_direct->save(m_directAddress);
}

void PrintSettingsWindow::ConfirmSettings()
{
    // The dialog stays open when any check fails.
    if (ApplySettings())
        accept();
}
