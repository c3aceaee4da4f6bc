# Shared by the image tests, beside the other tests' common lines: brolconv, and Debian's
# python3 with PIL (python3-pil), which another python on PATH may lack.
source "$(dirname "$0")/comun.sh"
bin=$1
conv=$bin/brolconv
py=/usr/bin/python3

"$py" -c "import PIL" 2>/dev/null || { echo "FAIL: $py has no PIL: apt-get install python3-pil"; exit 1; }
