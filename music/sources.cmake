# The music's glue to libmikmod, part of the show's own code.
target_sources(demo_show PRIVATE music/drivers.cpp music/music.cpp)
