#include "base/shared_store.h"

#include <vector>

namespace quorio {
namespace {

/// Made before any store, so gone after every store that is a static object.
struct Stores {
    std::mutex Lock;
    std::vector<ForgettingStore*> All;
};

Stores& TheStores() {
    static Stores stores;
    return stores;
}

}  // namespace

ForgettingStore::ForgettingStore() {
    Stores& stores = TheStores();
    const std::scoped_lock lock(stores.Lock);
    stores.All.push_back(this);
}

ForgettingStore::~ForgettingStore() {
    Stores& stores = TheStores();
    const std::scoped_lock lock(stores.Lock);
    std::erase(stores.All, this);
}

void ForgetSharedValues() {
    Stores& stores = TheStores();
    const std::scoped_lock lock(stores.Lock);
    for (ForgettingStore* store : stores.All) store->ForgetAll();
}

}  // namespace quorio
