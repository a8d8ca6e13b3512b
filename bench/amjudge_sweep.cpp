// The AM/SAM judge over a seeded sweep of the family: draws COUNT members
// from SEED, plays each through the library and through the plain reference
// receiver (tools/amjudge/), and prints for each property the worst member
// with its parameters, how many break the limit, and the library's worst
// margin against the reference. A member is played again alone with
// --member N (its number as printed).
//
//   amjudge-sweep SEED COUNT [--mode am|sam] [--rate HZ] [--threads N] [--each]
//   amjudge-sweep --member N
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "amjudge/amjudge.h"

using namespace amjudge;

namespace {

struct Options {
    uint64_t seed = 1;
    size_t count = 0;
    int mode = 0;
    double rate = 0.0;
    unsigned threads = 4;
    bool each = false;
    bool one = false; // seed is a member's own number
};

bool parse(int argc, char** argv, Options& o)
{
    std::vector<std::string> plain;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--mode" && hasValue)
            o.mode = std::strcmp(argv[++i], "sam") == 0 ? 2 : 1;
        else if (a == "--rate" && hasValue)
            o.rate = std::atof(argv[++i]);
        else if (a == "--threads" && hasValue)
            o.threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (a == "--member" && hasValue) {
            o.one = o.each = true;
            o.count = 1;
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--each")
            o.each = true;
        else
            plain.push_back(a);
    }
    if (o.one)
        return plain.empty();
    if (plain.size() != 2)
        return false;
    o.seed = std::strtoull(plain[0].c_str(), nullptr, 10);
    o.count = std::strtoull(plain[1].c_str(), nullptr, 10);
    return o.count > 0;
}

struct Played {
    Member member;
    Verdict verdict;
};

void printEach(const Played& p)
{
    std::string line = describe(p.member) + "\n   ";
    char b[64];
    for (int k = 0; k < kPropertyCount; ++k)
        if (judged(p.verdict.library[k])) {
            std::snprintf(b, sizeof b, " %s %.1f/%.1f%s;", kProperties[k].name, p.verdict.library[k], p.verdict.reference[k],
                          fails(static_cast<Property>(k), p.verdict.library[k]) ? " FAIL" : "");
            line += b;
        }
    std::printf("%s\n", line.c_str());
}

void printSummary(const std::vector<Played>& all)
{
    std::printf("\n%-30s %6s %6s %8s %8s  %s\n", "property (limit)", "judged", "fail", "worst", "ref", "member");
    for (int k = 0; k < kPropertyCount; ++k) {
        const auto p = static_cast<Property>(k);
        size_t judgedCount = 0, failCount = 0, worseCount = 0;
        const Played *worst = nullptr, *widest = nullptr;
        for (const Played& x : all) {
            if (!judged(x.verdict.library[k]))
                continue;
            ++judgedCount;
            failCount += fails(p, x.verdict.library[k]);
            worseCount += worseBy(p, x.verdict) > kReferenceMarginDb;
            if (!worst || x.verdict.library[k] > worst->verdict.library[k])
                worst = &x;
            if (!widest || worseBy(p, x.verdict) > worseBy(p, widest->verdict))
                widest = &x;
        }
        std::printf("%-30s %6zu %6zu", kProperties[k].name, judgedCount, failCount);
        if (!worst) {
            std::printf("\n");
            continue;
        }
        std::printf(" %8.1f %8.1f  %s\n", worst->verdict.library[k], worst->verdict.reference[k], describe(worst->member).c_str());
        std::printf("%-30s %6s %6zu %8.1f %8s  %s\n", "   worse than reference by", "", worseCount,
                    worseBy(p, widest->verdict), "", describe(widest->member).c_str());
    }
}

}

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: %s SEED COUNT [--mode am|sam] [--rate HZ] [--threads N] [--each]\n"
                             "       %s --member N\n", argv[0], argv[0]);
        return 2;
    }
    std::vector<Played> all(o.count);
    for (size_t i = 0; i < o.count; ++i)
        all[i].member = drawMember(o.one ? o.seed : memberSeed(o.seed, i), o.mode, o.rate);
    const auto t0 = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::min<size_t>(o.threads, o.count); ++t)
        workers.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < all.size();)
                all[i].verdict = judgeMember(all[i].member);
        });
    for (std::thread& w : workers)
        w.join();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (o.each)
        for (const Played& p : all)
            printEach(p);
    std::printf("seed %llu: %zu members in %.1f s on %u threads; figures: library (worst), reference at that member\n",
                static_cast<unsigned long long>(o.seed), o.count, took, o.threads);
    printSummary(all);
    return 0;
}
