// AM and SAM audio judged over a fixed sample of the family
// (tools/amjudge/): each member played through the library and through the
// plain reference receiver, with and without its event, and every property
// that applies held to its limit and to the reference's figure plus 3 dB.
// Members the library does not yet play well enough are kept in the table
// with their faults named: their figures are printed, not asserted, until
// the DSP is fixed and the flag comes off. A wider sweep: bench/amjudge_sweep.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>

#include "amjudge/amjudge.h"
#include "playbackfixture.h"

using namespace amjudge;

namespace {

struct JudgeCase {
    const char* name;
    uint64_t member; // the family's member number (amjudge-sweep --member N plays it alone)
    // properties the library fails today, over its limit or the reference's
    std::initializer_list<Property> knownFaults = {};
    int mode = 0; // drawn as either mode (0), as AM (1) or as SAM (2)
};

const JudgeCase kCases[] = {
    // AM 96k tone 1749Hz/23% | swell at 1.145s len 0.058s +20.0dB | AGC decay 1000 hang
    {"AmSwell_96k", 15222058120352975997ULL},
    // SAM 48k tones+bass 783Hz/17% 906Hz/17% 73Hz/36% | carrier at 0.906s len 0.511s +16.4dB off +2929Hz | AGC decay 1000 hang
    {"SamCarrier_48k", 9679842854367843133ULL},
    // SAM 96k tone 2528Hz/44% | step at 0.933s len 0.000s +7.8dB | AGC decay 1000 hang
    {"SamStep_96k", 8704291742011312313ULL},
    // AM 96k tone+bass 1426Hz/30% 124Hz/38% | step at 1.169s len 0.000s -38.5dB | AGC decay 20
    {"AmStep_96k", 17879212502255054029ULL},
    // SAM 96k tone+bass 2754Hz/34% 94Hz/45% | burst at 0.967s len 0.063s +8.2dB n 1 | AGC start-up
    {"SamBurst_96k", 12407435665991035487ULL},
    // AM 48k tone 2041Hz/32% | flat fade at 1.182s fade 1.97Hz 15.4dB r 0.00/0.00 tau 0.00/0.00ms | AGC start-up
    {"AmFlatFade_48k", 14314547976103181806ULL},
    // AM 96k tone 1977Hz/30% | ending at 1.065s | AGC decay 20
    {"AmEnding_96k", 17837512849949752200ULL, {Low, High, Peak}},
    // SAM 96k speech 26%rms | dropout at 1.049s len 0.458s +0.0dB | AGC off
    {"SamDropout_96k", 1113731775947773039ULL},
    // SAM 96k tone 910Hz/43% | flutter at 0.917s fade 5.85Hz 0.0dB r 0.60/0.00 tau 0.00/0.00ms | AGC off
    {"SamFlutter_96k", 5024382039680707321ULL},
    // AM 96k speech 23%rms | carrier at 1.114s len 0.612s +25.4dB off +914Hz | AGC decay 20
    {"AmCarrier_96k", 13068692942604103801ULL},
    // AM 96k speech 30%rms | flutter at 1.070s fade 5.55Hz 0.0dB r 0.54/0.00 tau 0.00/0.00ms | AGC decay 1000 hang
    {"AmFlutter_96k", 3451973179563809991ULL},
    // AM 96k tone 2523Hz/50% | dropout at 0.946s len 0.368s +0.0dB | AGC start-up
    {"AmDropout_96k", 11589177573250112387ULL, {High, Peak}},
    // AM 96k tones+bass 1136Hz/16% 2469Hz/11% 2846Hz/18% 141Hz/37% | three-path at 1.068s fade 0.93Hz 0.0dB r 0.69/0.32 tau 0.16/1.06ms | AGC start-up
    {"AmThreePath_96k", 5680073599686895050ULL, {High}},
    // SAM 96k tone 2046Hz/50% | three-path at 1.002s fade 4.28Hz 0.0dB r 0.74/0.34 tau 0.91/1.16ms | AGC off
    {"SamThreePath_96k", 6552349306914276782ULL},
    // SAM 96k speech 27%rms | burst train at 0.901s len 0.356s +39.2dB n 7 | AGC decay 20
    {"SamBurstTrain_96k", 13663714541011722416ULL},
    // AM 96k tone+bass 562Hz/37% 85Hz/58% | two-path at 0.978s fade 3.30Hz 0.0dB r 0.77/0.00 tau 0.14/0.00ms | AGC decay 20
    {"AmTwoPath_96k", 10418620775063352840ULL},
    // SAM 48k tone 1290Hz/43% | flat fade at 1.166s fade 1.39Hz 14.0dB r 0.00/0.00 tau 0.00/0.00ms | AGC decay 20
    {"SamFlatFade_48k", 14427803049935604601ULL},
    // AM 96k tones+bass 1586Hz/19% 745Hz/26% 61Hz/30% | burst train at 1.033s len 0.595s +15.4dB n 8 | AGC start-up
    {"AmBurstTrain_96k", 8865526654751681164ULL},
    // SAM 96k tones+bass 1384Hz/12% 2861Hz/19% 2508Hz/20% 104Hz/30% | swell at 0.913s len 0.021s +20.0dB | AGC decay 20
    {"SamSwell_96k", 6911854448729059253ULL},
    // AM 96k speech 34%rms | burst at 1.144s len 0.024s +40.0dB n 1 | AGC start-up
    {"AmBurst_96k", 10535499167978767605ULL},
    // SAM 48k tone+bass 1886Hz/36% 135Hz/59% | ending at 1.002s | AGC decay 1000 hang
    {"SamEnding_48k", 8651599877661502562ULL},
    // SAM 96k tone 710Hz/30% | two-path at 1.082s fade 1.43Hz 0.0dB r 0.57/0.00 tau 0.49/0.00ms | AGC decay 1000 hang
    {"SamTwoPath_96k", 7954350877573174999ULL},
    // AM 96k tone+bass 2763Hz/21% 143Hz/31% | flat fade 1.53Hz 29.7dB | AGC start-up: a fade falling faster than the
    // level's delay lets it follow, and bass near 1.5 cycles in 10 ms
    {"AmFlatFadeFast_96k", 4840876097010363066ULL},
    // SAM 96k tone+bass 642Hz/25% 147Hz/25% | flat fade 2.77Hz 19.3dB | AGC decay 20
    {"SamFlatFadeBass_96k", 12564791885628924792ULL},
    // AM 96k tones+bass 140Hz/25% | swell at 1.168s len 0.037s +20dB | AGC start-up: kept just long enough to count
    // as a step up, its end falling while it is watched
    {"AmSwellBass_96k", 16200436064741755094ULL},
    // SAM 96k tone 2522Hz/44% | three-path fade 0.69Hz r 0.78/0.60 tau 0.92/1.10ms | AGC decay 1000 hang: the
    // carrier fades under the upper sideband's tone, which an acquisition would lock onto for seconds
    {"SamThreePathSideband_96k", 4953095249948818144ULL, {Peak}, 2},
    // SAM 96k tone 450Hz/31% | two-path fade 3.42Hz r 0.74 tau 0.96ms | AGC decay 20: a low tone whose unequal
    // sidebands would move a loop wide enough to pull in
    {"SamTwoPathLowTone_96k", 12357989585561022672ULL, {Peak}, 2},
    // SAM 250k tone 491Hz/38% | three-path fade 4.49Hz r 0.65/0.49 tau 0.71/1.45ms | AGC decay 20
    {"SamThreePathLowTone_250k", 2576016576993123364ULL, {Low, Peak, H2Window}, 2},
    // SAM 96k speech 34%rms | flat fade 2.04Hz 24.7dB | AGC decay 20: SAM's audio carrier down a fade faster
    // than its level follows, judged by the envelope beside it
    {"SamFlatFadeSpeech_96k", 16060973697770527607ULL, {}, 2},
    // SAM 96k speech 24%rms | two-path fade 3.71Hz r 0.71 tau 0.52ms | AGC off
    {"SamTwoPathSpeech_96k", 8846867970255870894ULL, {}, 2},
    // AM 96k tone 1998Hz/25% | flat fade 4.29Hz 13.8dB | AGC decay 20: the level runs past the range the envelope
    // has shown, and the carrier kept in it follows the range from block to block without a step
    {"AmFlatFadeRange_96k", 10174218396441271727ULL, {}, 1},
    // AM 96k tone+bass 905Hz/38% 86Hz/30% | flat fade 4.63Hz 22.8dB | AGC start-up
    {"AmFlatFadeRangeBass_96k", 3431667301822563609ULL, {}, 1},
    // AM 96k tone 1259Hz/45% | dropout at 0.972s len 0.044s | AGC off: the crests after the step down start past
    // its edge, so the station coming back at its old level is a rise past them, not a click to blank
    {"AmDropoutBack_96k", 4120438597313569485ULL, {}, 1},
    // SAM 96k tone 2014Hz/48% | dropout at 0.974s len 0.083s | AGC off
    {"SamDropoutBack_96k", 5283264569726201566ULL, {}, 2},
    // SAM 96k tone+bass 328Hz/44% 79Hz/28% | three-path fade 1.82Hz | AGC off: where the loop lets its carrier go,
    // the output crosses over from the in-phase output it gave to the envelope instead of jumping between them
    {"SamThreePathLetGo_96k", 13939272977740807998ULL, {Low}, 2},
    // SAM 96k tone 545Hz/31% | two-path fade 3.10Hz r 0.91 | AGC decay 1000 hang
    {"SamTwoPathLetGo_96k", 16654276543653144071ULL, {Thd}, 2},
    // SAM 96k tone 2487Hz/20% | ending at 1.026s | AGC start-up: the carrier taken off the audio while a fall is
    // watched is the guarded level, which moves no earlier than the envelope
    {"SamEndingEarly_96k", 9999890998588140911ULL, {High, Peak}, 2},
    // AM 96k tone+bass 848Hz/41% 64Hz/35% | flat fade 1.56Hz 25.4dB | AGC decay 20: bass that leaves part of a cycle
    // over in each half of a level step's sides, up and down a fade, now and then evens the halves out and steps
    // between the sides: the fade's own swing from side to side is no step
    {"AmFlatFadeBassSwing_96k", 13812943172796149521ULL, {}, 1},
    // SAM 250k tones+bass 498Hz/19% 2116Hz/33% 73Hz/23% | two-path fade 3.07Hz r 0.54 tau 0.21ms | AGC off
    {"SamTwoPathBassSwing_250k", 2976815126480268685ULL, {}, 2},
    // SAM 96k tone 2264Hz/44% | swell at 1.176s len 0.038s +20dB | AGC decay 1000 hang: kept long enough to count as
    // a step up, its end a step down found after the step up's edge went out; the carrier between them is their own
    // mean, not the level that took in what came after the swell
    {"SamSwellEnd_96k", 12676453597725946210ULL, {}, 2},
    // SAM 250k tone 2221Hz/44% | swell at 1.155s len 0.037s +20dB | AGC decay 1000 hang
    {"SamSwellEnd_250k", 15906699567073759718ULL, {}, 2},
    // SAM 96k tone+bass 2723Hz/38% 66Hz/40% | three-path fade 1.60Hz r 0.84/0.62 tau 0.44/1.22ms | AGC decay 1000 hang:
    // where the loop lets its carrier go in a null, the loop as it held it plays on, tracking, not the envelope of
    // the sidebands left
    {"SamThreePathLetPlays_96k", 2612797606483168717ULL, {}, 2},
    // SAM 250k tone 1684Hz/47% | ending at 0.900s | AGC decay 1000 hang: the hiss after the station, raised by the
    // AGC, plays as the loop's in-phase output, not as its envelope (twice its bandwidth)
    {"SamEndingLetPlays_250k", 16005185072823513404ULL, {}, 2},
    // AM 96k tones+bass 322Hz/29% 1382Hz/22% 68Hz/31% | burst at 0.995s len 0.034s +15dB | AGC start-up: the channel
    // filter lets a burst in before its samples cross the carrier; the blank starts in time to keep that out
    {"AmBurstLetIn_96k", 15977453726273095734ULL, {}, 1},
    // SAM 96k tone 1423Hz/22% | burst at 1.144s len 0.023s +32.3dB | AGC start-up
    {"SamBurstLetIn_96k", 12399573645730739334ULL, {}, 2},
    // SAM 96k speech 34%rms | two-path fade 0.53Hz r 0.79 tau 1.00ms | AGC decay 20: in the null the loop lets its
    // carrier go, takes it again and lets it go within its pull-in, over and over; what plays between is the loop
    // as it held the carrier, going on, not the envelope of the sidebands left
    {"SamTwoPathShortLocks_96k", 2469567568371297877ULL, {}, 2},
    // SAM 48k speech 32%rms | three-path fade 1.61Hz r 0.59/0.72 tau 0.79/0.79ms | AGC decay 20
    {"SamThreePathShortLocks_48k", 14819200670075987359ULL, {}, 2},
    // AM 96k tone 1179Hz/38% | step at 0.941s +8.0dB | AGC decay 1000 hang: a step up that passes twice the old
    // crests only on its modulation's peaks, steady at 2.5 times the carrier before: it was taken for a click and
    // the station blanked for 30 ms, then played with the old carrier under it
    {"AmStepUnderModulation_96k", 10379317375143635055ULL, {}, 1},
    // AM 96k tone 1442Hz/38% | carrier at 1.055s len 0.190s +7.2dB off -2493Hz | AGC start-up: a carrier beside the
    // station, its beat steady about twice the station's carrier
    {"AmCarrierBeside_96k", 1824109476305896519ULL, {High, Peak}, 1},
    // SAM 96k tone 671Hz/30% | burst at 1.178s len 0.090s +37.2dB | AGC decay 1000 hang: static that keeps over the
    // station for more than a step's watch, taken for a stronger carrier: it played, the gain fell for it and stayed
    // down through the hang (SAM incoherent 50 ms after it)
    {"SamLongBurstUnderHang_96k", 2680808149946756966ULL, {}, 2},
    // AM 96k tone 679Hz/44% | burst at 0.971s len 0.099s +38.7dB | AGC off: the same, played as a block below 40 Hz
    {"AmLongBurst_96k", 17123621489127528080ULL, {}, 1},
    // AM 96k speech 21%rms | burst train at 1.055s len 0.932s +17.2dB n 9 | AGC off: bursts of up to 100 ms
    {"AmSpeechBurstTrain_96k", 17262430625077095456ULL, {}, 1},
    // SAM 250k tone 658Hz/30% | ending at 1.037s | AGC decay 1000 hang: the loop lets go some 100 ms after the
    // carrier ends, its mean output by then the hiss's, of either sign; taken for a loop half a turn off its carrier,
    // the hiss played as its envelope (twice its bandwidth) about half the time
    {"SamEndingHiss_250k", 14673728261451953320ULL, {}, 2},
    // SAM 250k speech 34%rms | three-path fade 0.87Hz r 0.73/0.46 tau 0.51/1.41ms | AGC decay 1000 hang
    {"SamThreePathHiss_250k", 12712714396553818439ULL, {}, 2},
    // SAM 48k speech 22%rms | three-path fade 0.87Hz r 0.63/0.38 tau 0.27/0.63ms | AGC decay 20
    {"SamThreePathHiss_48k", 6351921118455684330ULL, {}, 2},
    // SAM 96k tone 1468Hz/29% | burst train at 0.994s len 0.476s +39.7dB n 10: the loop holds its carrier between
    // the bursts of a train (the lock is judged between them: within one, the blank plays)
    {"SamBurstTrainLocks_96k", 1559076471405575361ULL, {}, 2},
    // SAM 96k speech 34%rms | burst train at 1.123s len 3.261s +6.4dB n 18 | AGC off: a burst's click ends where its
    // last millisecond keeps away from the carrier, not at the programme's own peaks later in the watch (the blank
    // drawn out to them left up to 40 ms of it out)
    {"SamSpeechBurstTrain_96k", 12352482127331026442ULL, {}, 2},
    // SAM 96k speech 35%rms | burst train at 1.132s len 0.879s +21.7dB n 6 | AGC decay 20
    {"SamSpeechStrongBurstTrain_96k", 9120101395254169382ULL, {}, 2},
    // SAM 96k tones+bass 824Hz/26% 1926Hz/25% 64Hz/38% | step at 0.915s +37.5dB | AGC start-up: the gain falls for a
    // step up faster than the cut's ringing follows a fade, and the ringing of the bass, taken down by a whole
    // millisecond's fall at the first sample of it, jumped (above 5.5 kHz -15.0 dB)
    {"SamStepUpBass_96k", 8703420094878178604ULL, {}, 2},
    // AM 96k tone+bass 1682Hz/27% 75Hz/34% | step at 0.933s +21.7dB | AGC start-up (-17.0 dB)
    {"AmStepUpBass_96k", 9541847769076606289ULL, {}, 1},
    // AM 48k tones+bass 347Hz/26% 1870Hz/24% 67Hz/39% | swell at 0.955s len 0.037s +20.0dB | AGC decay 20 (-20.9 dB)
    {"AmSwellBass_48k", 17332006191849694748ULL, {}, 1},
    // AM 96k tone+bass 1626Hz/39% 127Hz/24% | step at 0.981s +3.3dB | AGC start-up: a small step up under bass, whose
    // level rose 8 ms before its edge; the AGC reading that level ahead, the gain fell 13.5 ms before the step
    // (early -15.3 dB)
    {"AmStepUnderBassEarly_96k", 1209310923182742889ULL, {}, 1},
    // SAM 96k tones+bass 1051Hz/13% 1759Hz/13% 574Hz/16% 138Hz/34% | step at 0.981s +4.8dB | AGC start-up (-19.8 dB)
    {"SamStepUnderBassEarly_96k", 1924628962162697624ULL, {}, 2},
    // AM 250k tone+bass 342Hz/28% 67Hz/48% | step at 1.095s -5.5dB | AGC start-up: a step down under bass so deep
    // that no half of a level step's side is even; followed as a fade, the level fell early within the range the
    // bass widens and the audio peaked at 4.2 dB (the reference 0.3). What moves before it stays within the
    // limit (-20.1 dB), as before, but the reference, reading 10 ms ahead, moves nothing there
    {"AmStepDownUnderBass_250k", 6898400539461068369ULL, {Early}, 1},
    {"SamStepDownUnderBass_250k", 6898400539461068369ULL, {Early}, 2},
    // AM 48k tone+bass 1109Hz/28% 66Hz/25% | step at 1.073s +5.8dB | AGC start-up (below 40 Hz -17.6 dB; before it
    // -25.1 dB, within the limit, as before)
    {"AmStepUpUnderBass_48k", 11154777478799624537ULL, {Early}, 1},
    // AM 96k tones+bass 1319Hz/16% 742Hz/12% 2528Hz/14% 78Hz/37% | carrier at 0.902s len 2.550s +8.5dB off +858Hz |
    // AGC off: a carrier beside the station for seconds, its beat too fast to be bass, is a step up in the mean
    // (below 40 Hz -13.0 dB, above 5.5 kHz -24.4)
    {"AmCarrierBesideBass_96k", 15989521498005234820ULL, {}, 1},
    // SAM 96k tones+bass 600Hz/32% 1477Hz/26% 80Hz/29% | step at 1.102s -35.2dB | AGC decay 1000 hang: a deep step
    // down under bass with the gain held; the ringing of the cut under the audio outlasted the programme after it
    // (lock -8.3 dB, the reference -18.8)
    {"SamStepDownHang_96k", 3140751016296996256ULL, {}, 2},
    // SAM 96k tone+bass 2452Hz/36% 128Hz/59% | step at 0.981s -39.8dB | AGC off (lock -9.5 dB, the reference -16.7)
    {"SamStepDownAgcOff_96k", 12465049486777028806ULL, {}, 2},
    // SAM 96k tone+bass 485Hz/40% 147Hz/21% | three-path, fading at 0.78 Hz | AGC off: through a null the carrier's
    // phase swings by over a third of a turn; the loop, coasting at the phase it held, came out of it that far off,
    // played the carrier negative and let go (below 40 Hz -9.8 dB, the reference -28.4)
    {"SamThreePathNull_96k", 11089244539942725120ULL, {}, 2},
    // SAM 96k speech 27%rms | two-path, fading at 1.66 Hz | AGC off: through a two-path null (below 40 Hz
    // -15.4 dB, the reference -22.2)
    {"SamTwoPathSpeechNull_96k", 8900845293349386117ULL, {}, 2},
    // AM 96k speech 21%rms | burst train at 1.043s len 1.160s +7.0dB n 12 | AGC start-up: weak static climbs to its
    // peaks a wiggle at a time; crests that took each in within a millisecond rose with one burst, which was never
    // watched and played, and lifted them over the next (inside a burst 1.3 dB over full modulation; below 40 Hz
    // -20.5 dB, the reference -11.6)
    {"AmWeakBurstTrain_96k", 11195645237923871467ULL, {}, 1},
    // AM 96k tone+bass 1138Hz/40% 102Hz/36% | burst train at 1.148s len 0.813s +6.8dB n 17 | AGC decay 20 (below
    // 40 Hz -16.0 dB, inside a burst +1.6)
    {"AmWeakBurstTrainBass_96k", 2429126695309747856ULL, {}, 1},
    // AM 250k tones+bass 2877Hz/19% 664Hz/15% 619Hz/17% 75Hz/36% | burst train at 1.010s len 1.470s +8.9dB n 10 |
    // AGC off (below 40 Hz -9.3 dB, inside a burst +6.0)
    {"AmWeakBurstTrainAgcOff_250k", 9887707648899722483ULL, {}, 1},
    // AM 48k tone+bass 2687Hz/36% 61Hz/59% | step at 1.134s +7.1dB | AGC decay 20: a step up under deep bass, which
    // crests following within a millisecond took in as it came, so it was never watched; the level rose within the
    // range the bass widens, up to 55 ms before the step (early -17.9 dB)
    {"AmStepUnderDeepBass_48k", 5020891952203871024ULL, {}, 1},
    {"SamStepUnderDeepBass_48k", 5020891952203871024ULL, {}, 2},
    // AM 96k tone+bass 1398Hz/44% 75Hz/46% | dropout at 1.138s len 0.038s | AGC decay 1000 hang: under the bass the
    // fall was watched from late in the dropout and the carrier came back before its watch ended; the crests after
    // it, taken from the carrier back, hid that rise, and the level climbed to the carrier from the dropout's
    // (below 40 Hz -16.2 dB, peak +4.1 dB over the steady one; SAM -16.1 and +4.2)
    {"AmDropoutUnderBass_96k", 10959005541903600189ULL, {}, 1},
    {"SamDropoutUnderBass_96k", 10959005541903600189ULL, {}, 2},
};

void PrintTo(const JudgeCase& c, std::ostream* os)
{
    *os << c.name;
}

bool known(const JudgeCase& c, Property p)
{
    for (const Property k : c.knownFaults)
        if (k == p)
            return true;
    return false;
}

class AmJudge : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(AmJudge, PlaysWithinTheLimitsAndNoWorseThanTheReference)
{
    const JudgeCase& c = GetParam();
    const Member m = drawMember(c.member, c.mode);
    const Verdict v = judgeMember(m);
    std::printf("%s\n", describe(m).c_str());
    for (int k = 0; k < kPropertyCount; ++k) {
        const auto p = static_cast<Property>(k);
        if (!judged(v.library[k]))
            continue;
        const bool bad = fails(p, v.library[k]) || worseBy(p, v) > kReferenceMarginDb;
        std::printf("  %-30s library %7.1f, reference %7.1f, limit %6.1f%s\n", kProperties[k].name, v.library[k],
                    v.reference[k], kProperties[k].limitDb,
                    known(c, p) ? (bad ? "  (known fault)" : "  (known fault, passes now)") : "");
        if (known(c, p))
            continue;
        EXPECT_LE(v.library[k], kProperties[k].limitDb) << kProperties[k].name;
        EXPECT_LE(worseBy(p, v), kReferenceMarginDb) << kProperties[k].name << ": worse than the reference";
    }
}

// The judge drives the chain and the AGC in-process; the file output, with
// its own lead-in, gives the same audio once both have settled.
TEST(AmJudgePath, InProcessPlayGivesWhatTheFileOutputWrites)
{
    constexpr double kCentreHz = 5000000.0;
    for (const bool sam : {false, true}) {
        Member m = drawMember(kCases[0].member);
        m.sam = sam;
        m.rate = 96000.0;
        StationSignal station(m, false);
        std::vector<std::complex<float>> x(station.samples());
        station.fill(x.data(), x.size());
        std::vector<uint8_t> words;
        for (const std::complex<float> v : x) {
            playbacktest::putSample(words, v.real(), 16);
            playbacktest::putSample(words, v.imag(), 16);
        }
        // what the file holds, read back as the library reads it
        solkat::convertSamples(solkat::SampleWord::S16, words.data(), x.size(), x.data());
        LibraryReceiver inProcess(m.rate, kCarrierHz, sam, agcParamsFor(m.agc));
        inProcess.push(x.data(), x.size());
        std::vector<float> a = inProcess.audio();
        a.erase(a.begin(), a.begin() + static_cast<long>(kLeadSeconds * LibraryReceiver::kAudioRate));

        const playbacktest::Recording rec{playbacktest::tempPath("amjudge.iq"), m.rate, 0, 16};
        FILE* f = std::fopen(rec.path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(words.data(), 1, words.size(), f);
        std::fclose(f);
        const solkat::AgcParams p = agcParamsFor(m.agc);
        SetAgcParameters(p.on, p.hang, static_cast<int64_t>(p.thresholdDbm), static_cast<int64_t>(p.manualDb),
                         static_cast<int64_t>(p.slopeDb), static_cast<int64_t>(p.decayMs));
        const double lo = (kCentreHz + kCarrierHz - 5000.0) / 1000.0, hi = (kCentreHz + kCarrierHz + 5000.0) / 1000.0;
        const playbacktest::Wav w = playbacktest::demodToFile(
            rec, {lo, hi, 0.0, sam ? 1 : 0, kCentreHz, static_cast<int64_t>(kLeadSeconds), 1000}, "amjudge.wav");
        ASSERT_TRUE(w.ok);
        const size_t from = w.rate / 2, to = std::min(a.size(), w.samples.size()) - w.rate / 10;
        ASSERT_GT(to, from + w.rate / 2);
        std::vector<float> diff(to);
        for (size_t i = from; i < to; ++i)
            diff[i] = a[i] - w.samples[i];
        const double apart = dbOf(peakOf(diff, from, to) / peakOf(w.samples, from, to));
        std::printf("%s: in-process against file output %.1f dB re peak\n", sam ? "SAM" : "AM", apart);
        EXPECT_LE(apart, -40.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Family, AmJudge, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<JudgeCase>& i) { return std::string(i.param.name); });

}
