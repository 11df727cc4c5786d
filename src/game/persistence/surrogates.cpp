/*
 * Breaks a Vec3 or Quat into named values and rebuilds it, each reader asking for the names its
 * writer used, so both sides must change together.
 */
#include "game/persistence/surrogates.h"

void Vec3_SS::getObjectData(const Vec3& value, engine::nrbf::SerializationInfo& info) const {
  info.addValue("x", value.x);
  info.addValue("y", value.y);
  info.addValue("z", value.z);
}

Vec3 Vec3_SS::setObjectData(const engine::nrbf::SerializationInfo& info) const {
  return {info.getValue<float>("x"), info.getValue<float>("y"), info.getValue<float>("z")};
}

void Quat_SS::getObjectData(const Quat& value, engine::nrbf::SerializationInfo& info) const {
  info.addValue("x", value.x);
  info.addValue("y", value.y);
  info.addValue("z", value.z);
  info.addValue("w", value.w);
}

Quat Quat_SS::setObjectData(const engine::nrbf::SerializationInfo& info) const {
  // The braces fill the result by position, so w has to stay last.
  return {info.getValue<float>("x"), info.getValue<float>("y"), info.getValue<float>("z"), info.getValue<float>("w")};
}
