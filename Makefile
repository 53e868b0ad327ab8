# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: run test setup build-release build-asan bench install package fuzz soak clean

setup:
	@./scripts/setup.sh

build-release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

run: build-release
	@./build/release/tool/qtam2 --sim $(ARGS)

test: build-asan
	@ctest --preset asan -j $(JOBS)

bench: build-release
	@for b in build/release/bench/bench_*; do $$b; done

# The five programs, their manual pages and the recorders' menu entries under $(DESTDIR)$(PREFIX).
install: build-release
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# A Debian package of the release build in build/package/.
package: build-release
	@./scripts/make_package.sh build/release build/package
# Every fuzz target for FUZZ_SECONDS (default 60) each, four at a time; prints executions and findings.
fuzz: setup
	@./scripts/fuzz.sh

# The tool's automatic run for 8 simulated hours with a fault every few minutes (make test runs 15 minutes),
# and 1000 verified qtctl sends of random valid blocks (make test makes 60).
soak: build-asan
	@SOAK_MINUTES=480 ./build/asan/tests/test_tool_control --gtest_filter='AutomaticSoak*'
	@SOAK_MINUTES=480 ./build/asan/tests/test_recorder_main_loop --gtest_filter='AutomaticSoak*'
	@SOAK_ROUND_TRIPS=1000 ./build/asan/tests/test_qtctl --gtest_filter='VerifiedSoak*'

clean:
	rm -rf build
