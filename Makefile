# The two entry points of a fresh machine: `make play` and `make test`.
PRESET ?= debug
JOBS ?= $(shell nproc)
PLAYER_ARGS ?=

.PHONY: deps play test build bench clean

deps:
	@cmake/install-deps.sh

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

play: PRESET = release
play: build
	./build/release/player $(PLAYER_ARGS)

# SDL's dummy drivers: the tests never open a window or a sound device.
test: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --preset $(PRESET)

bench: PRESET = release
bench: build
	./build/release/benchmarks/benchmarks

clean:
	rm -rf build
