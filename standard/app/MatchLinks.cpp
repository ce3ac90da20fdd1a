#include "standard/app/MatchLinks.h"

namespace {

MatchResourceLink* gMatchResourceLink = nullptr;

}  // namespace

void SetMatchResourceLink(MatchResourceLink* link) {
    gMatchResourceLink = link;
}

MatchResourceLink* GetMatchResourceLink() {
    return gMatchResourceLink;
}
