#include "receipt/PrintPreview.h"

#include "common/AppPaths.h"
#include "printing/DirectPrinterSetting.h"
#include "printing/ReceiptDots.h"
#include "receipt/DefaultPictures.h"
#include "receipt/PainterSurface.h"
#include "receipt/PrintReceipt.h"
#include "receipt/PictureFileCache.h"
#include "receipt/PreviewGeometry.h"
#include "receipt/ReceiptCanvas.h"
#include "receipt/ReceiptLayout.h"
#include "receipt/ReceiptStyle.h"

#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// An enabled picture, first written from the built-in default when its file
// is missing so that later prints find it.
QImage previewPicture(bool enabled, const QString& path, QByteArray (*defaultBytes)(),
                      PictureFileCache& cache)
{
    if (!enabled || !ensurePictureFile(path, QFile::exists(path) ? QByteArray() : defaultBytes()))
        return {};
    return cache.load(path);
}

} // namespace

PrintPreview::PrintPreview(QWidget* orderForm, SettingsStore& settings, ContentSource content,
                           FunctionKeyHandler functionKey)
    : QWidget(orderForm, Qt::Tool)
    , m_orderForm(orderForm)
    , m_settings(settings)
    , m_content(std::move(content))
    , m_functionKey(std::move(functionKey))
{
    setWindowTitle(QStringLiteral("打印预览"));
    setFocusPolicy(Qt::StrongFocus);
    // Shown beside the form, it leaves the keys with the form.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("分组框1"));
    m_frame->move(6, 0);
    m_visible = new ReceiptCanvas(m_frame);
    m_visible->setObjectName(QStringLiteral("画板1"));
    m_visible->move(2, 7);
    m_scrollBar = new QScrollBar(Qt::Vertical, m_frame);
    m_scrollBar->setObjectName(QStringLiteral("纵向滚动条1"));
    m_scrollBar->setRange(0, 0);
    // The drawing canvas lies outside the window's visible area; hidden, as
    // the 80 mm window (306 wide) would otherwise show its first two pixels.
    m_canvas = new ReceiptCanvas(this);
    m_canvas->setObjectName(QStringLiteral("画板2"));
    m_canvas->move(304, 0);
    m_canvas->hide();

    connect(m_scrollBar, &QScrollBar::valueChanged, this, &PrintPreview::showFrom);
    m_justShown.setSingleShot(true);
    // A window manager's placement can also come late: once more beside the form.
    connect(&m_justShown, &QTimer::timeout, this, [this] {
        if (isVisible() && m_orderForm->isVisible())
            dockToOrderForm();
    });
    m_orderForm->installEventFilter(this);
}

void PrintPreview::RefreshPreview()
{
    if (isVisible())
        redraw();
}

void PrintPreview::TogglePreview()
{
    if (isVisible())
        close();
    else
        show();
}

int PrintPreview::visibleHeight() const { return m_frame->height() - 10; }

void PrintPreview::dockToOrderForm()
{
    m_docking = true;
    // The insides' tops meet: a frame not yet known when one of the windows
    // was placed must not set them apart by its title bar.
    move(m_orderForm->x() + m_orderForm->frameGeometry().width(),
         m_orderForm->geometry().y() - (geometry().y() - y()));
    m_docking = false;
}

void PrintPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FollowOrderForm();
    m_scrollBar->setMaximum(0);
    redraw();
}

void PrintPreview::FollowOrderForm()
{
    const int windowHeight = m_orderForm->height() + 5;
    resize(width(), windowHeight);
    m_frame->resize(m_frame->width(), windowHeight - 33);
    m_visible->resize(m_visible->width(), m_frame->height() - 10);
    m_scrollBar->setGeometry(m_scrollBar->x(), 8, 18, m_frame->height() - 10);
    dockToOrderForm();
    // A window manager may place a window just shown on its own: for a
    // moment the preview goes back beside the form instead of taking it along.
    m_justShown.start(kPlacingMs);
}

void PrintPreview::redraw()
{
    m_scrollBar->setValue(0);

    const PreviewWidths widths = previewWidthsFor(ReadPaperType(m_settings));
    resize(widths.window, height());
    m_frame->resize(widths.frame, m_frame->height());
    m_visible->resize(widths.canvas, m_visible->height());
    m_scrollBar->move(widths.scrollLeft, 8);
    m_canvas->resize(widths.canvas, kPreviewCanvasHeight);

    const ReceiptStyle style = ReceiptStyle::fromSettings(m_settings);
    // The canvas buffer is kept between redraws; only its pixels are redrawn.
    QImage& canvas = m_canvas->image();
    if (canvas.width() != widths.canvas)
        canvas = QImage(widths.canvas, kPreviewCanvasHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        const QImage top = previewPicture(style.option(ReceiptOptionIndex::TopPicture).enabled,
                                          AppPaths::topPicturePath(), defaultTopPictureBytes, m_topPicture);
        const QImage bottom =
            previewPicture(style.option(ReceiptOptionIndex::BottomPicture).enabled,
                           AppPaths::bottomPicturePath(), defaultBottomPictureBytes,
                           m_bottomPicture);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (const auto direct = DirectPrinterSetting::chosen(m_settings)) {
            // What a direct printer prints is its one-bit image: shown as is, scaled.
            const QImage dots = ReceiptDots(*direct, ReadPrintWidth(m_settings, AppPaths::iniPath()),
                                            ReadPaperType(m_settings) == PaperType::Mm58, style, m_content(),
                                            &top, &bottom);
            m_receiptBottom = int(qint64(dots.height()) * widths.canvas / dots.width());
            painter.drawImage(QRect(0, 0, widths.canvas, m_receiptBottom), dots);
        } else {
            PainterSurface surface(painter, PainterSurface::kScreenUnitsPerPoint);
            m_receiptBottom = ReceiptLayout(surface, widths.canvas, style, m_content(), &top, &bottom,
                                            ReceiptTarget::Preview);
        }
    }
    m_canvas->update();

    m_scrollBar->setMaximum(previewScrollMaximum(m_receiptBottom, visibleHeight()));
    showFrom(0);
}

void PrintPreview::showFrom(int position)
{
    const QImage& canvas = m_canvas->image();
    m_visible->setImage(canvas.copy(0, position, canvas.width(), m_visible->height()));
}

bool PrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_orderForm && isVisible() && !m_docking) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            dockToOrderForm();
    }
    return QWidget::eventFilter(watched, event);
}

void PrintPreview::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Placed by the window manager before the form is shown, the preview
    // waits for the form to take its own place and docks to it then.
    if (m_docking || !isVisible() || !m_orderForm->isVisible())
        return;
    if (m_justShown.isActive()) {
        dockToOrderForm();
        return;
    }
    m_docking = true;
    m_orderForm->move(x() - m_orderForm->frameGeometry().width(),
                      geometry().y() - (m_orderForm->geometry().y() - m_orderForm->y()));
    m_docking = false;
}

void PrintPreview::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (!event->isAutoRepeat() && key >= Qt::Key_F1 && key <= Qt::Key_F12 && m_functionKey) {
        m_functionKey(key);
        return;
    }
    QWidget::keyReleaseEvent(event);
}
