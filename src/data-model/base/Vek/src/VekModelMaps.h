// Bucket counts of the maps that the model creates. A model holds a few maps
// per component and may hold a hundred thousand components, so the maps start
// small; the host's tables grow with their content.
#pragma once

namespace VekModelMaps {

// A component's properties: the set keeps them in the order of a table of
// this many buckets at first.
inline const int kPropertyBuckets = 16;
// The table by link type whose order a component's dump of its typed links follows.
inline const int kStoreBuckets = 8;
// Link-name maps and the key maps below them.
inline const int kLinkBuckets = 4;
// The session's registry and its class maps; temporary maps of queries.
inline const int kRegistryBuckets = 64;

}  // namespace VekModelMaps
