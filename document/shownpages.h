#pragma once

class BPage;

// The pages shown last keep their objects' pictures and an index of their items, so turning back
// to one costs no rendering; a page that falls out of this short list lets them go
// (BPage::dropPictures, BPage::setIndexed) and makes them again when it is shown. GUI thread only.
namespace ShownPages {

constexpr int Kept = 3;

void shown(BPage *page);
void forget(BPage *page);
bool isKept(const BPage *page);

} // namespace ShownPages
