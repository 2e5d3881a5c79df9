/*
 * Paints the tuner and decides when a reading is worth passing on in words. showReading() turns a
 * reading into a display, repaints at once if it changed and, if it is worth telling, times it as
 * the candidate; when m_pending runs out, tell() passes it on. The display on screen, the one last
 * told and the candidate are kept apart. Painting reads only m_display, so the picture never waits
 * for the words.
 */
#include "ui/main_window/tuner_view.h"

#include "ui/design_colours.h"
#include "ui/design_fonts.h"
#include "ui/utf8_text.h"
#include "ui/widget_painter.h"

#include <QAccessible>

#include <algorithm>
#include <cstdlib>

namespace griffkompass {

namespace {

constexpr qint64 kMinimumGapMs = 1000;
constexpr qint64 kSettleMs = 250;
constexpr int kScaleLeft = 40, kScaleRight = 440, kScaleTop = 150, kScaleHeight = 24;
constexpr int kCentsShown = 50;

// From the lowest string to the highest, as a player names them in turn.
constexpr GuitarString kLowToHigh[] = {GuitarString::LowE, GuitarString::A, GuitarString::D,
                                       GuitarString::G,    GuitarString::B, GuitarString::HighE};

int scaleX(int cents)
{
    const int clamped = std::clamp(cents, -kCentsShown, kCentsShown);
    // A cent is 4 pixels wide: -50 gives x = 40, 0 gives 240 and 50 gives 440.
    return kScaleLeft + (clamped + kCentsShown) * (kScaleRight - kScaleLeft) / (2 * kCentsShown);
}

// Black or white, whichever reads better on `fill`.
QColor inkOn(const QColor &fill)
{
    return contrastRatio(fill, Qt::black) >= contrastRatio(fill, Qt::white) ? QColor(Qt::black)
                                                                            : QColor(Qt::white);
}

} // namespace

TunerView::TunerView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Stimmgeraet"));
    setAccessibleName(QStringLiteral("Stimmgerät"));
    m_words = tunerWords(m_display);
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &TunerView::tell);
}

void TunerView::clear()
{
    m_pending.stop();
    m_display = {};
    // Forgetting what was told makes the next note heard worth telling, even if it is the same
    // one. The invalid m_sinceTold below also waives the one-second gap for it.
    m_told = {};
    m_candidate = {};
    m_words = tunerWords(m_display);
    m_sinceTold.invalidate();
    update();
}

void TunerView::showReading(const std::optional<TunerReading> &reading)
{
    const TunerDisplay next = displayOf(reading);
    // Displays hold whole cents, so jitter that rounds away neither repaints nor disturbs a
    // running wait.
    if (next == m_display)
        return;
    m_display = next;
    update();
    if (!worthTelling(next)) {
        // Silence, or a return close to what was last told, cancels the wait; a later change must
        // hold for the full time again.
        m_pending.stop();
        m_candidate = {};
        return;
    }
    // What is told must have held a moment: the first windows of a pluck, or
    // of listening, are no more than a glimpse.
    const bool sameCandidate = m_candidate.heard && m_candidate.string == next.string &&
                               std::abs(m_candidate.cents - next.cents) <= 2;
    // The candidate keeps the cents it began with, so slow drift can't pass as steady: from 10, a
    // reading of 12 lets the timer run on, while 13 starts a new candidate.
    if (sameCandidate && m_pending.isActive())
        return;
    if (!sameCandidate) {
        m_candidate = next;
        m_candidateSince.start();
    }
    const qint64 sinceTold = m_sinceTold.isValid() ? m_sinceTold.elapsed() : kMinimumGapMs;
    // Both conditions must be met, so the longer remainder counts. A new candidate 400 ms after
    // the last telling waits max(250, 600) = 600 ms; with nothing told yet the gap counts as over,
    // leaving 250 ms.
    const qint64 wait = std::max(kSettleMs - m_candidateSince.elapsed(), kMinimumGapMs - sinceTold);
    m_pending.start(int(std::max<qint64>(wait, 0)));
}

// Silence is not told: a note dies away between every two plucks.
bool TunerView::worthTelling(const TunerDisplay &next) const
{
    if (!next.heard)
        return false;
    if (!m_told.heard)
        return true;
    // Measured against what was last told, so small steps add up: after 10 cents, 15 is not told
    // but 16 is. Coming into tune is told even for a small step, such as 5 to 3; slipping from 3
    // to 5 is not.
    return next.string != m_told.string || std::abs(next.cents - m_told.cents) > 5 ||
           (next.inTune() && !m_told.inTune());
}

void TunerView::tell()
{
    if (!worthTelling(m_display))
        return;
    // The newest display is told, which may lie up to 2 cents from the candidate that began the
    // wait.
    m_told = m_display;
    m_candidate = {};
    m_sinceTold.start();
    const QString words = tunerWords(m_display);
    // Different displays can share their words: -3 and 3 cents on one string both read as in tune.
    // The reading then counts as told, but nobody is notified.
    if (words == m_words)
        return;
    m_words = words;
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    emit wordsChanged(words);
}

void TunerView::paintEvent(QPaintEvent *)
{
    WidgetPainter p(this);
    const QColor form = formColour(palette());
    const QColor ink = windowTextColour(palette());
    p.fillRect(rect(), form);
    p.setPen(ink);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    // The strings, the one heard framed.
    p.setFont(designFont(FontFamily::Arial, 16, true));
    for (int i = 0; i < 6; ++i) {
        const GuitarString s = kLowToHigh[i];
        const QRect cell(60 + 65 * i, 12, 40, 28);
        const QColor fill = toQColor(lookOf(s).lineColour);
        p.fillRect(cell, fill);
        p.setPen(inkOn(fill));
        p.drawText(cell, Qt::AlignCenter, fromUtf8(lookOf(s).name));
        if (m_display.heard && m_display.string == s) {
            p.setPen(QPen(ink, 3));
            p.drawRect(cell.adjusted(-4, -4, 3, 3));
        }
    }

    // The note and its deviation, or a dash.
    p.setPen(ink);
    p.setFont(designFont(FontFamily::TimesNewRoman, 44, true));
    const QString dash = QStringLiteral("\u2013");
    p.drawText(QRect(40, 50, 160, 80), Qt::AlignCenter,
               m_display.heard ? germanNoteName(m_display.semitonesFromA4) : dash);
    p.setFont(designFont(FontFamily::Arial, 28));
    p.drawText(QRect(220, 50, 220, 80), Qt::AlignVCenter | Qt::AlignLeft,
               m_display.heard ? centsText(m_display.cents) : dash);

    // The scale: a tick each 10 cents, the band where it is in tune.
    const QColor green = toQColor(NamedColour::Lime);
    // The band runs from x = 228 to 252; the added 1 below includes its last pixel.
    const int bandLeft = scaleX(-3), bandRight = scaleX(3);
    p.fillRect(QRect(bandLeft, kScaleTop, bandRight - bandLeft + 1, kScaleHeight),
               m_display.inTune() ? green : toQColor(NamedColour::Silver));
    p.setPen(ink);
    p.drawLine(kScaleLeft, kScaleTop + kScaleHeight, kScaleRight, kScaleTop + kScaleHeight);
    for (int c = -kCentsShown; c <= kCentsShown; c += 10) {
        const int x = scaleX(c);
        // The tick at zero has the scale's full height, the others half of it.
        p.drawLine(x, kScaleTop + (c == 0 ? 0 : 12), x, kScaleTop + kScaleHeight);
    }
    if (m_display.heard) {
        // Beyond 50 cents the needle rests at the scale's end, while the text above still gives
        // the full deviation.
        const int x = scaleX(m_display.cents);
        p.fillRect(QRect(x - 1, kScaleTop - 8, 3, kScaleHeight + 12), ink);
    }
    if (m_display.inTune()) {
        p.setFont(designFont(FontFamily::Arial, 18, true));
        p.setPen(toQColor(NamedColour::Green));
        p.drawText(QRect(kScaleLeft, kScaleTop + kScaleHeight + 4, kScaleRight - kScaleLeft, 30),
                   Qt::AlignCenter, QStringLiteral("\u2713 gestimmt"));
    }
}

} // namespace griffkompass

#include "moc_tuner_view.cpp"
