set(VANTLE_MODEL_SOURCES
  model/JwwGaibu2.cpp
  model/JwwRead.cpp
  model/JwwWriteAttr.cpp
  model/JwwWriteEnt.cpp
  model/JwwAppend.cpp
  model/JwwExtents.cpp
)
