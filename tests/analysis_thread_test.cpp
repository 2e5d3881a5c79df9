// The hand-off from the sound engine's thread to the analysis thread: what
// is pushed arrives whole and in order on a thread of its own; a producer is
// never held up by an analysis that falls behind (what does not fit is
// dropped and counted); after stop() nothing is analysed.
#include "sound/analysis_thread.h"

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>

using namespace griffkompass;

namespace {

struct Received
{
    std::mutex lock;
    std::vector<float> samples;
    int rate = 0;
    bool onProducerThread = false;
    std::size_t size()
    {
        const std::scoped_lock hold(lock);
        return samples.size();
    }
};

} // namespace

class AnalysisThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void everySampleArrivesInOrder()
    {
        constexpr std::size_t kCapacity = 16384;
        Received received;
        std::thread::id producer;
        AnalysisThread analysis(
            [&](std::span<const float> samples, int rate) {
                const std::scoped_lock hold(received.lock);
                received.samples.insert(received.samples.end(), samples.begin(), samples.end());
                received.rate = rate;
                received.onProducerThread |= std::this_thread::get_id() == producer;
            },
            kCapacity);
        std::vector<float> sent(48000);
        std::iota(sent.begin(), sent.end(), 0.0f);
        std::thread engine([&] {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (std::size_t at = 0; at < sent.size(); at += 480) {
                // The engine's real pace leaves the analysis far ahead; this
                // loop is much faster, so it waits for room in the ring
                // rather than overflow it when a busy machine starves the
                // analysis thread. A lost sample still fails below.
                while (at + 480 - received.size() > kCapacity &&
                       std::chrono::steady_clock::now() < giveUp)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                analysis.push(std::span(sent).subspan(at, 480), 48000);
            }
        });
        producer = engine.get_id();
        engine.join();
        QVERIFY(QTest::qWaitFor([&] { return received.size() == sent.size(); }, 10000));
        const std::scoped_lock hold(received.lock);
        QCOMPARE(received.samples, sent);
        QCOMPARE(received.rate, 48000);
        QVERIFY(!received.onProducerThread);
        QCOMPARE(analysis.droppedSamples(), 0u);
    }

    // An analysis stuck for as long as the ring holds: pushing goes on, the
    // overflow is dropped, and what arrived is the oldest, then the newest.
    void aStuckAnalysisNeverHoldsUpTheProducer()
    {
        std::mutex gate;
        std::unique_lock closed(gate);
        Received received;
        AnalysisThread analysis(
            [&](std::span<const float> samples, int) {
                const std::scoped_lock wait(gate);
                const std::scoped_lock hold(received.lock);
                received.samples.insert(received.samples.end(), samples.begin(), samples.end());
            },
            1024);
        std::vector<float> sent(10 * 480);
        std::iota(sent.begin(), sent.end(), 0.0f);
        std::atomic<bool> pushed{false};
        std::thread engine([&] {
            for (std::size_t at = 0; at < sent.size(); at += 480)
                analysis.push(std::span(sent).subspan(at, 480), 48000);
            pushed = true;
        });
        const bool finished = QTest::qWaitFor([&] { return pushed.load(); }, 10000);
        closed.unlock();
        engine.join();
        QVERIFY2(finished, "the producer waited for the analysis");
        QVERIFY(analysis.droppedSamples() > 0);
        QVERIFY(QTest::qWaitFor(
            [&] { return received.size() + analysis.droppedSamples() == sent.size(); }, 10000));
        const std::scoped_lock hold(received.lock);
        QVERIFY(std::ranges::is_sorted(received.samples));
        QCOMPARE(received.samples.front(), 0.0f);
    }

    void nothingIsAnalysedAfterStop()
    {
        std::atomic<int> calls{0};
        AnalysisThread analysis([&](std::span<const float>, int) { ++calls; });
        const float block[480] = {};
        analysis.push(block, 48000);
        QVERIFY(QTest::qWaitFor([&] { return calls.load() == 1; }, 10000));
        analysis.stop();
        analysis.push(block, 48000);
        analysis.stop(); // twice is harmless
        QCOMPARE(calls.load(), 1);
    }
};

QTEST_GUILESS_MAIN(AnalysisThreadTest)
#include "analysis_thread_test.moc"
