#pragma once

#include "tv/views/cluster.h"

namespace tv {

// A cluster of which exactly one item is chosen: value is the chosen item's index, shown " (•) ".
class RadioButtons : public Cluster {
  public:
    using Cluster::Cluster;

    void draw() override;
    bool mark(int item) override;
    void press(int item) override;
    void movedTo(int item) override;
    void setData(const void* rec) override;

    // Chooses the item from code and redraws the cluster.
    void setValue(std::uint16_t item);
};

}  // namespace tv
