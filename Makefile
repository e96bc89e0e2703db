# make        build everything into build/ (the game is build/bin/trundlebolt)
# make play   install what is missing, build, start the local servers if none answers, run the game
# make serve  build and run the game's servers in the foreground (scripts/serve)
# make test   install what is missing, build, and run every test
# make asan   the tests under AddressSanitizer and UndefinedBehaviorSanitizer
# make bench  the benchmarks (make bench-scores: the score server's load benchmark)
# make format the sources in the house style (make format-check only reports)
# make package  the Debian packages trundlebolt and trundlebolt-server into build/packages/

JOBS ?= $(shell nproc)
# Clones in other folders share the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: all deps configure play serve test asan bench bench-scores clean format format-check package

all: configure
	cmake --build build -j $(JOBS)

deps:
	@scripts/install-deps

configure: deps
	@test -f build/build.ninja || cmake --preset release >/dev/null

play: all
	@scripts/play-servers $(ARGS) || true
	build/bin/trundlebolt $(ARGS)

serve: all
	scripts/serve

test: all
	ctest --test-dir build --output-on-failure -j $(JOBS)

asan: deps
	@test -f build-asan/build.ninja || cmake --preset asan >/dev/null
	cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: all
	@for b in build/bin/bench_*; do $$b; done

bench-scores: all
	bench/scores/run build

package: all
	cd build && cpack -G DEB
	@ls build/packages/*.deb

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build build-debug build-asan
