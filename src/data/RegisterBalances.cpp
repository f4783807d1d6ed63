/*
 * Finds rows by a linear scan, comparing raw identifier bytes.
 */
#include "data/RegisterBalances.h"

int RegisterBalances::find(QByteArrayView id) const {
    for (size_t i = 0; i < size(); ++i)
        if (this->id(i) == id)
            return static_cast<int>(i);
    return -1;
}
