# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: run test setup build-release build-asan bench install package clean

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

clean:
	rm -rf build
