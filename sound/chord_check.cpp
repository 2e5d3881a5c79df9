#include "sound/chord_check.h"

#include "chords/tone_change.h"
#include "sound/magnitude_spectrum.h"
#include "sound/strum.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace griffkompass {

namespace {

// Times in seconds.
constexpr double kHop = 0.005;         // the onset detector's step
constexpr double kOnsetFrame = 0.02;   // and its frame
constexpr int kFluxLag = 3;            // hops between the spectra it compares
constexpr double kAnalysis = 0.17;     // the frame the strings are judged on
constexpr double kAfterOnset = 0.005;  // from the last string's onset to that frame
constexpr double kLongestAttack = 0.5; // a strum that keeps setting in is judged after this
constexpr int kNoiseHops = 3;          // the first hops only learn the noise
// The frame ends no sooner than this after the strum began: a slow strum's
// later strings, mostly on partials already ringing, may rise too little to
// be seen setting in, and then still lie well inside the frame. A fast
// strum's verdict stays within 300 ms of its last string.
constexpr double kEarliestVerdict = 0.26;

// A hop louder than this many times the noise before it starts the strum.
constexpr double kStartOverNoise = 4.0;
constexpr double kQuietest = 1e-4; // RMS
// A string sets in where a hop's bins rise above the loudest they have been
// (by kNewLevel, in nepers) and that rise, summed, reaches this share of the
// strum's largest: the beating and decay of strings already ringing stay
// below their own peaks.
constexpr double kNewLevel = 0.1;
constexpr double kOnsetShare = 0.05;
// No bin counts as quieter than this share of the loudest yet, so that a
// strum out of digital silence does not rise by tens of nepers in every bin
// and hide its later strings' onsets under kOnsetShare of that.
constexpr double kFloorShare = 0.03;

constexpr double kLowestHz = 60.0;
constexpr double kHighestFluxHz = 4000.0;
constexpr double kHighestFitHz = 3000.0;
constexpr int kMostPartials = 16;
// A template's n-th partial is n^-slope: a string plucked as a triangle has
// partials falling with n^2, less the zeros of its pluck point.
constexpr double kHarmonicSlope = 2.0;
constexpr double kInharmonicity = 4e-5;    // between a nylon string and a steel one
constexpr double kDetuneTolerance = 0.007; // a partial may lie 12 cents off
// A string sounds when its fit reaches this share of the loudest string's.
constexpr double kSoundingShare = 0.14;
constexpr int kFitSweeps = 300;
// The frame from the strum's first string counts half: alone it hears
// more of the noise and of partials the later strings would explain.
constexpr double kEarlyWeight = 0.5;
// Neighbours a fret up and down within this ratio of each other are one
// fret split between them.
constexpr double kSplitLevel = 0.5;
// The fret asked for is not heard where another fret of its string is more
// than twice as loud.
constexpr double kAskedYields = 0.5;

// Below this the templates' partials up to kHighestFitHz would not fit.
constexpr int kLowestRate = 16000;

int validRate(int sampleRate)
{
    if (sampleRate < kLowestRate)
        throw std::invalid_argument("chord check: sample rate below 16000 Hz");
    return sampleRate;
}

std::size_t powerOfTwoFor(double seconds, int sampleRate)
{
    std::size_t n = 1;
    while (static_cast<double>(n) < seconds * sampleRate)
        n *= 2;
    return n;
}

double frequencyAt(GuitarString s, int fret)
{
    ChordDiagram d;
    if (fret == 0)
        d.at(s).open = true;
    else
        d.at(s).fret = static_cast<std::uint8_t>(fret);
    return strumOf(d, s).front().frequency;
}

// The Hann window's magnitude response x bins (of the unpadded frame) off a
// partial, over its main lobe; the side lobes lie 31 dB down and are left out.
double hannLobe(double x)
{
    x = std::abs(x);
    if (x >= 2.0)
        return 0.0;
    if (x < 1e-9)
        return 1.0;
    if (std::abs(x - 1.0) < 1e-9)
        return 0.5;
    const double px = std::numbers::pi * x;
    return std::abs(std::sin(px) / (px * (1.0 - x * x)));
}

} // namespace

struct ChordCheck::State
{
    // One pitch the fit looks for, and every string and fret that makes it:
    // a string struck a fret off may sound just what another string should.
    struct Pitch
    {
        double frequency;
        std::vector<std::pair<GuitarString, int>> makers; // string and fret
    };

    struct StringPlan
    {
        std::optional<int> fret; // where it should sound
        bool mustBeSilent = false;
        std::vector<std::size_t> pitches;
    };

    CheckTarget asked;
    std::vector<CheckTarget> related;
    int sampleRate;
    std::size_t hop;
    MagnitudeSpectrum onsetSpectrum;
    MagnitudeSpectrum analysisSpectrum;
    std::size_t fluxFirstBin, fluxLastBin;
    std::size_t fitFirstBin, fitLastBin;

    std::array<StringPlan, kStringCount> plans;
    std::vector<Pitch> pitches;
    std::vector<std::vector<float>> templates; // over the fit bins, unit length
    std::vector<double> gram;                  // templates' inner products

    // The samples kept, the first of them at `dropped` since the first fed.
    std::vector<float> samples;
    std::size_t dropped = 0;
    std::size_t nextHopEnd;
    int hopsSeen = 0;
    double noiseRms = 0;
    double noiseMagnitude = 0;
    double peakMagnitude = 0;
    std::vector<std::vector<float>> logSpectra; // the last kFluxLag + 1, oldest first
    std::vector<float> loudestSoFar;            // per bin, over all but those
    bool started = false;
    std::size_t startedAt = 0;
    std::size_t lastOnsetEnd = 0;
    double largestFlux = 0;
    bool done = false;

    State(CheckTarget a, std::vector<CheckTarget> r, int rate)
        : asked(std::move(a)), related(std::move(r)), sampleRate(validRate(rate)),
          hop(static_cast<std::size_t>(std::lround(kHop * rate))),
          onsetSpectrum(powerOfTwoFor(kOnsetFrame, rate), powerOfTwoFor(kOnsetFrame, rate)),
          analysisSpectrum(powerOfTwoFor(kAnalysis, rate), 2 * powerOfTwoFor(kAnalysis, rate)),
          nextHopEnd(hop)
    {
        const double onsetBin = static_cast<double>(rate) / onsetSpectrum.paddedSize();
        fluxFirstBin = static_cast<std::size_t>(std::ceil(kLowestHz / onsetBin));
        fluxLastBin = static_cast<std::size_t>(std::floor(kHighestFluxHz / onsetBin));
        const double fitBin = static_cast<double>(rate) / analysisSpectrum.paddedSize();
        fitFirstBin = static_cast<std::size_t>(std::ceil(kLowestHz / fitBin));
        fitLastBin = std::min(static_cast<std::size_t>(std::floor(kHighestFitHz / fitBin)),
                              analysisSpectrum.paddedSize() / 2);
        planStrings();
        makeTemplates();
    }

    void planStrings()
    {
        for (GuitarString s : kAllStrings) {
            StringPlan &plan = plans[indexOf(s)];
            plan.fret = soundingFret(asked.diagram, s);
            plan.mustBeSilent = asked.diagram.at(s).mute == MuteMark::Muted;
            std::vector<int> frets;
            if (plan.fret) {
                frets = {*plan.fret, *plan.fret + 1};
                if (*plan.fret > 0)
                    frets.push_back(*plan.fret - 1);
            } else {
                frets = {0}; // a muted or free string struck anyway sounds open
            }
            for (const CheckTarget &r : related) {
                if (const auto f = soundingFret(r.diagram, s))
                    frets.push_back(*f);
            }
            std::sort(frets.begin(), frets.end());
            frets.erase(std::unique(frets.begin(), frets.end()), frets.end());
            for (int f : frets) {
                const double hertz = frequencyAt(s, f);
                auto same = std::find_if(pitches.begin(), pitches.end(), [&](const Pitch &p) {
                    return std::abs(std::log2(p.frequency / hertz)) < 1.0 / 24.0;
                });
                if (same == pitches.end())
                    same = pitches.insert(pitches.end(), Pitch{hertz, {}});
                same->makers.emplace_back(s, f);
                plan.pitches.push_back(static_cast<std::size_t>(same - pitches.begin()));
            }
        }
    }

    void makeTemplates()
    {
        const double binHz = static_cast<double>(sampleRate) / analysisSpectrum.paddedSize();
        const double lobeHz = static_cast<double>(sampleRate) / analysisSpectrum.frameSize();
        const std::size_t bins = fitLastBin - fitFirstBin + 1;
        for (const Pitch &p : pitches) {
            std::vector<float> t(bins, 0.0f);
            const double f0 = p.frequency;
            for (int n = 1; n <= kMostPartials; ++n) {
                const double fn = n * f0 * std::sqrt(1.0 + kInharmonicity * n * n);
                if (fn > kHighestFitHz)
                    break;
                const double amplitude = std::pow(n, -kHarmonicSlope);
                const double flat = kDetuneTolerance * fn;
                const double reach = flat + 2.0 * lobeHz;
                const auto first = static_cast<std::size_t>(
                    std::max(static_cast<double>(fitFirstBin), std::ceil((fn - reach) / binHz)));
                const auto last = static_cast<std::size_t>(
                    std::min(static_cast<double>(fitLastBin), std::floor((fn + reach) / binHz)));
                for (std::size_t k = first; k <= last; ++k) {
                    const double off =
                        std::max(0.0, std::abs(static_cast<double>(k) * binHz - fn) - flat);
                    t[k - fitFirstBin] += static_cast<float>(amplitude * hannLobe(off / lobeHz));
                }
            }
            double norm = 0;
            for (float v : t)
                norm += double(v) * v;
            norm = std::sqrt(norm);
            for (float &v : t)
                v = static_cast<float>(v / norm);
            templates.push_back(std::move(t));
        }
        const std::size_t m = templates.size();
        gram.assign(m * m, 0.0);
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t j = 0; j < m; ++j)
                gram[i * m + j] = dot(templates[i], templates[j]);
    }

    static double dot(std::span<const float> a, std::span<const float> b)
    {
        double sum = 0;
        for (std::size_t k = 0; k < a.size(); ++k)
            sum += double(a[k]) * b[k];
        return sum;
    }

    std::span<const float> at(std::size_t begin, std::size_t length) const
    {
        return std::span<const float>(samples).subspan(begin - dropped, length);
    }

    // One hop ending at nextHopEnd; true when the strum is ready to judge.
    bool step()
    {
        const std::size_t end = nextHopEnd;
        nextHopEnd += hop;
        ++hopsSeen;

        double energy = 0;
        for (float v : at(end - hop, hop))
            energy += double(v) * v;
        const double rms = std::sqrt(energy / static_cast<double>(hop));

        const std::size_t frame = onsetSpectrum.frameSize();
        double flux = 0;
        if (end >= frame + dropped) {
            const auto magnitudes = onsetSpectrum.of(at(end - frame, frame));
            double mean = 0, loudestBin = 0;
            for (std::size_t k = fluxFirstBin; k <= fluxLastBin; ++k) {
                mean += magnitudes[k];
                loudestBin = std::max(loudestBin, double(magnitudes[k]));
                if (started)
                    peakMagnitude = std::max(peakMagnitude, double(magnitudes[k]));
            }
            mean /= static_cast<double>(fluxLastBin - fluxFirstBin + 1);
            if (!started)
                noiseMagnitude =
                    hopsSeen <= kNoiseHops + 1 ? mean : 0.9 * noiseMagnitude + 0.1 * mean;
            const double floor =
                std::max(2.0 * noiseMagnitude, kFloorShare * std::max(peakMagnitude, loudestBin)) +
                1e-9;
            const double logFloor = std::log(floor);
            std::vector<float> logs(fluxLastBin - fluxFirstBin + 1);
            for (std::size_t k = fluxFirstBin; k <= fluxLastBin; ++k)
                logs[k - fluxFirstBin] = static_cast<float>(std::log(magnitudes[k] + floor));
            if (logSpectra.size() == kFluxLag + 1)
                logSpectra.erase(logSpectra.begin());
            if (logSpectra.size() == kFluxLag) {
                const std::vector<float> &before = logSpectra.front();
                if (loudestSoFar.empty())
                    loudestSoFar = before;
                for (std::size_t k = 0; k < logs.size(); ++k) {
                    loudestSoFar[k] = std::max(loudestSoFar[k], before[k]);
                    const double was = std::max(double(loudestSoFar[k]), logFloor);
                    flux += std::max(0.0, double(logs[k]) - was - kNewLevel);
                }
            }
            logSpectra.push_back(std::move(logs));
        }

        if (!started) {
            const bool loud =
                hopsSeen > kNoiseHops && rms > std::max(kStartOverNoise * noiseRms, kQuietest);
            if (!loud) {
                // A strum that sets in softly must not teach the noise its level.
                if (hopsSeen <= kNoiseHops)
                    noiseRms = hopsSeen == 1 ? rms : std::max(noiseRms, rms);
                else if (rms < 2.0 * noiseRms)
                    noiseRms = 0.9 * noiseRms + 0.1 * rms;
                return false;
            }
            started = true;
            startedAt = end - hop;
            lastOnsetEnd = end;
        }
        largestFlux = std::max(largestFlux, flux);
        if (flux >= kOnsetShare * largestFlux)
            lastOnsetEnd = end;
        const std::size_t window = analysisSpectrum.frameSize();
        const auto after = static_cast<std::size_t>(std::lround(kAfterOnset * sampleRate));
        const auto longest = static_cast<std::size_t>(std::lround(kLongestAttack * sampleRate));
        const auto earliest = static_cast<std::size_t>(std::lround(kEarliestVerdict * sampleRate));
        return end >= std::max(lastOnsetEnd + after + window, startedAt + earliest) ||
               end >= startedAt + longest + window;
    }

    // Each pitch's share of the loudest in the frame that ends at `end`, by
    // non-negative least squares (coordinate descent on the normal equations).
    std::vector<double> shares(std::size_t end)
    {
        const std::size_t window = analysisSpectrum.frameSize();
        const auto magnitudes = analysisSpectrum.of(at(end - window, window));
        const std::span<const float> fitted =
            magnitudes.subspan(fitFirstBin, fitLastBin - fitFirstBin + 1);
        const std::size_t m = templates.size();
        std::vector<double> projection(m), x(m, 0.0);
        for (std::size_t j = 0; j < m; ++j)
            projection[j] = dot(templates[j], fitted);
        for (int sweep = 0; sweep < kFitSweeps; ++sweep) {
            for (std::size_t j = 0; j < m; ++j) {
                double r = projection[j];
                for (std::size_t i = 0; i < m; ++i)
                    r -= gram[j * m + i] * x[i];
                x[j] = std::max(0.0, x[j] + r / gram[j * m + j]);
            }
        }
        const double loudest = *std::max_element(x.begin(), x.end());
        for (double &v : x)
            v = loudest > 0 ? v / loudest : 0.0;
        return x;
    }

    // Judged on two frames: one after the last string set in, where all ring,
    // and one from the first, where the strings struck first have not yet
    // died away under the later ones (an upward strum's e' under its E).
    ChordVerdict judge()
    {
        const std::size_t window = analysisSpectrum.frameSize();
        std::vector<double> x = shares(nextHopEnd - hop);
        const std::size_t early =
            startedAt + static_cast<std::size_t>(std::lround(kAfterOnset * sampleRate)) + window;
        if (early < nextHopEnd - hop) {
            const std::vector<double> first = shares(early);
            for (std::size_t j = 0; j < x.size(); ++j)
                x[j] = std::max(x[j], kEarlyWeight * first[j]);
        }
        const std::size_t m = x.size();
        const double loudest = 1.0;
        // A low string's fundamental lies within the frame's resolution of
        // both its neighbours a fret away, and the fit may split it between
        // them; a string sounds one pitch, so a fret up and a fret down
        // together are taken for the fret between.
        for (std::size_t s = 0; s < kStringCount; ++s) {
            const StringPlan &plan = plans[s];
            if (!plan.fret)
                continue;
            auto own = [&](int fret) -> std::optional<std::size_t> {
                for (std::size_t j : plan.pitches)
                    for (const auto &[string, f] : pitches[j].makers)
                        if (indexOf(string) == s && f == fret && pitches[j].makers.size() == 1)
                            return j;
                return std::nullopt;
            };
            const auto asked = own(*plan.fret);
            const auto below = own(*plan.fret - 1);
            const auto above = own(*plan.fret + 1);
            if (!asked || !below || !above)
                continue;
            const double low = std::min(x[*below], x[*above]);
            const double high = std::max(x[*below], x[*above]);
            if (low >= kSoundingShare && low >= kSplitLevel * high && x[*asked] < low) {
                x[*asked] += x[*below] + x[*above];
                x[*below] = x[*above] = 0;
            }
        }
        std::array<std::optional<int>, kStringCount> heard{};
        std::array<double, kStringCount> level{};
        std::vector<bool> placed(m, false);
        // A pitch that sounds goes to the string that should make it; any
        // other to a string that has nothing yet, one that should sound
        // before one that must not and before a free one. The rest is taken
        // for a partial of a string already heard.
        std::vector<bool> sounds(m);
        for (std::size_t j = 0; j < m; ++j)
            sounds[j] = loudest > 0 && x[j] >= kSoundingShare * loudest;
        std::vector<std::size_t> loudestFirst(m);
        for (std::size_t j = 0; j < m; ++j)
            loudestFirst[j] = j;
        std::sort(loudestFirst.begin(), loudestFirst.end(),
                  [&](std::size_t a, std::size_t b) { return x[a] > x[b]; });
        // The fret asked for yields to a much louder other fret of the same
        // string: it may be no more than a partial of a lower string.
        std::array<double, kStringCount> loudestOther{};
        for (std::size_t j = 0; j < m; ++j)
            for (const auto &[string, fret] : pitches[j].makers)
                if (plans[indexOf(string)].fret != fret && pitches[j].makers.size() == 1)
                    loudestOther[indexOf(string)] = std::max(loudestOther[indexOf(string)], x[j]);
        for (int pass = 0; pass < 4; ++pass) {
            for (std::size_t j : loudestFirst) {
                if (placed[j] || !sounds[j])
                    continue;
                for (const auto &[string, fret] : pitches[j].makers) {
                    const std::size_t s = indexOf(string);
                    const StringPlan &plan = plans[s];
                    const int rank = plan.fret == fret   ? 0
                                     : plan.fret         ? 1
                                     : plan.mustBeSilent ? 2
                                                         : 3;
                    if (rank != pass || (pass > 0 && heard[s]) ||
                        (rank == 0 && x[j] < kAskedYields * loudestOther[s]))
                        continue;
                    if (!heard[s] || x[j] > level[s]) {
                        heard[s] = fret;
                        level[s] = x[j];
                    }
                    placed[j] = true;
                    break;
                }
            }
        }
        return verdictFor(heard);
    }

    ChordVerdict verdictFor(const std::array<std::optional<int>, kStringCount> &heard) const
    {
        ChordVerdict v;
        for (std::size_t s = 0; s < kStringCount; ++s) {
            const StringPlan &plan = plans[s];
            if (plan.fret) {
                if (!heard[s])
                    v.strings[s] = StringCall::Silent;
                else if (*heard[s] > *plan.fret)
                    v.strings[s] = StringCall::FretHigh;
                else if (*heard[s] < *plan.fret)
                    v.strings[s] = StringCall::FretLow;
                else
                    v.strings[s] = StringCall::Right;
            } else if (plan.mustBeSilent) {
                v.strings[s] = heard[s] ? StringCall::MustNotSound : StringCall::Right;
            } else {
                v.strings[s] = StringCall::NotJudged;
            }
        }
        if (v.right())
            return v;
        for (std::size_t r = 0; r < related.size(); ++r) {
            if (fits(related[r].diagram, heard)) {
                v.heardInstead = r;
                break;
            }
        }
        return v;
    }

    static bool fits(const ChordDiagram &d,
                     const std::array<std::optional<int>, kStringCount> &heard)
    {
        for (GuitarString s : kAllStrings) {
            const auto fret = soundingFret(d, s);
            const auto &h = heard[indexOf(s)];
            if (fret ? h != fret : (d.at(s).mute == MuteMark::Muted && h))
                return false;
        }
        return true;
    }
};

bool ChordVerdict::right() const
{
    if (heardInstead)
        return false;
    return std::all_of(strings.begin(), strings.end(), [](StringCall c) {
        return c == StringCall::Right || c == StringCall::NotJudged;
    });
}

ChordCheck::ChordCheck(CheckTarget asked, std::vector<CheckTarget> related, int sampleRate)
    : state_(std::make_unique<State>(std::move(asked), std::move(related), sampleRate))
{
}

ChordCheck::~ChordCheck() = default;

std::optional<ChordVerdict> ChordCheck::feed(std::span<const float> block)
{
    State &st = *state_;
    if (st.done)
        return std::nullopt;
    st.samples.insert(st.samples.end(), block.begin(), block.end());
    const std::size_t fed = st.dropped + st.samples.size();
    while (st.nextHopEnd <= fed) {
        if (st.step()) {
            st.done = true;
            ChordVerdict verdict = st.judge();
            st.samples = {};
            return verdict;
        }
    }
    // Keep what the frames may still need: all since the strum began.
    const std::size_t keep =
        std::max(st.analysisSpectrum.frameSize(), st.onsetSpectrum.frameSize()) + st.hop;
    if (!st.started && st.samples.size() > 4 * keep) {
        const std::size_t drop = st.samples.size() - keep;
        st.samples.erase(st.samples.begin(), st.samples.begin() + static_cast<long>(drop));
        st.dropped += drop;
    }
    return std::nullopt;
}

namespace {

std::string stringText(GuitarString s, StringCall call)
{
    const std::string name = std::string(lookOf(s).name) + "-Saite ";
    switch (call) {
    case StringCall::Silent: return name + "klingt nicht";
    case StringCall::MustNotSound: return name + "soll nicht klingen";
    case StringCall::FretHigh: return name + "einen Bund zu hoch";
    case StringCall::FretLow: return name + "einen Bund zu tief";
    case StringCall::Right:
    case StringCall::NotJudged: break;
    }
    return {};
}

// Every wrong string's text, from the lowest string (E) up.
std::vector<std::string> wrongStrings(const ChordVerdict &verdict)
{
    std::vector<std::string> texts;
    for (int k = kStringCount; k >= 1; --k) {
        const GuitarString s = stringWithNumber(k);
        std::string text = stringText(s, verdict.strings[indexOf(s)]);
        if (!text.empty())
            texts.push_back(std::move(text));
    }
    return texts;
}

std::optional<std::string> heardInsteadLine(const ChordVerdict &verdict, const CheckTarget &asked,
                                            std::span<const CheckTarget> related)
{
    if (!verdict.heardInstead || *verdict.heardInstead >= related.size())
        return std::nullopt;
    return "Das war " + related[*verdict.heardInstead].name + ", nicht " + asked.name;
}

} // namespace

std::string verdictLine(const ChordVerdict &verdict, const CheckTarget &asked,
                        std::span<const CheckTarget> related)
{
    if (auto line = heardInsteadLine(verdict, asked, related))
        return *line;
    const auto wrong = wrongStrings(verdict);
    return wrong.empty() ? "Richtig!" : wrong.front();
}

std::string verdictInWords(const ChordVerdict &verdict, const CheckTarget &asked,
                           std::span<const CheckTarget> related)
{
    if (auto line = heardInsteadLine(verdict, asked, related))
        return *line;
    const auto wrong = wrongStrings(verdict);
    if (wrong.empty())
        return "Richtig!";
    std::string words;
    for (const std::string &w : wrong)
        words += (words.empty() ? "" : ", ") + w;
    return words;
}

} // namespace griffkompass
