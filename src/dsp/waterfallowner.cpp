#include "dsp/waterfallowner.h"

namespace dsp {

WaterfallOwner& WaterfallOwner::instance()
{
    static WaterfallOwner owner;
    return owner;
}

bool WaterfallOwner::claim(WaterfallUser user)
{
    WaterfallUser expected = WaterfallUser::None;
    return holder_.compare_exchange_strong(expected, user) || expected == user;
}

void WaterfallOwner::release(WaterfallUser user)
{
    WaterfallUser expected = user;
    holder_.compare_exchange_strong(expected, WaterfallUser::None);
}

}
