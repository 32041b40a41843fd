target_sources(demo_show PRIVATE music/drivers.cpp music/music.cpp)
