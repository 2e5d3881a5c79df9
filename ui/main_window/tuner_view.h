#pragma once

#include "ui/main_window/tuner_words.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace griffkompass {

// The tuner over the board: the six strings by their names in their
// colours, the one nearest the pitch marked; the note heard, its deviation
// in cents, a needle on a scale of ±50 cents with a green band of ±3 where
// the string is in tune. A dash while nothing is heard. A screen reader
// finds it as the region "Stimmgerät" and hears its words when the string
// changes, the deviation moves by more than 5 cents or comes into tune, at
// most once a second, once the new reading held for a moment.
class TunerView : public QWidget
{
    Q_OBJECT

public:
    explicit TunerView(QWidget *parent = nullptr);

    void showReading(const std::optional<TunerReading> &reading);
    // Nothing heard, and nothing told yet: as freshly opened.
    void clear();

    const TunerDisplay &display() const { return m_display; }
    // What a screen reader was last told.
    const QString &words() const { return m_words; }

signals:
    // New words for a screen reader.
    void wordsChanged(const QString &words);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool worthTelling(const TunerDisplay &next) const;
    void tell();

    TunerDisplay m_display;
    TunerDisplay m_told;      // nothing heard until something was told
    TunerDisplay m_candidate; // what is to be told once it held, since when
    QElapsedTimer m_candidateSince;
    QString m_words;
    QElapsedTimer m_sinceTold;
    QTimer m_pending; // tells what is due once it held and the second is over
};

} // namespace griffkompass
