--TEST--
filters: ownership after new_filter, consume, attach and destroy; views stay usable while their filter lives
--FILE--
<?php
$path = tempnam(sys_get_temp_dir(), 'vlm');
file_put_contents($path, 'the data of the file');
function flag($f) { return var_export(filter_m_owner_get($f), true); }
function attempt($what, $call) {
    try {
        $call();
        echo "$what: done\n";
    } catch (Exception $e) {
        printf("%s: %s (code %d)\n", $what, $e->getMessage(), $e->getCode());
    }
}
function first_bytes($f, $n) { return filterreader_read(new_filterreader($f), $n); }

// An empty filter: owner, a null handle in its box; destroying it changes nothing.
$empty = new_filter();
$box = filter_m_impl_get($empty);
printf("empty: owner %s, box %s owned %d\n", flag($empty), get_resource_type($box), swig_VelmoraPHP_get_newobject($box));
attempt('a view of its null handle', function () use ($box) { filter_getname(new_filter($box, false)); });
filter_destroy($empty);
printf("destroyed: owner %s\n", flag($empty));

// new_filter from a filter takes the ownership; the argument is left a view.
$file = new_mappedfile($path);
$copy = new_filter($file);
printf("new_filter: argument %s, new %s, %s\n", flag($file), flag($copy), get_resource_type($copy));
unset($file);
echo "freeing the argument released nothing: ", first_bytes($copy, 8), "\n";

// Destroy twice: released once, then nothing; a view's destroy does nothing.
filter_destroy($copy);
printf("destroyed: owner %s\n", flag($copy));
filter_destroy($copy);
attempt('using it', function () use ($copy) { filter_size($copy); });
$file = new_mappedfile($path);
$view = new_filter(filter_m_impl_get($file), false);
filter_destroy($view);
echo "a view's destroy: ", first_bytes($file, 3), "\n";

// A consumer: the input's resource is a view of the filter the encoder keeps.
$input = new_mappedfile($path);
$encoder = new_flateencode($input, 9, 4096);
printf("consumed: input %s, encoder %s\n", flag($input), flag($encoder));
filter_destroy($input);
echo "the chain's filter through its view: ", filter_getname($input), " of ", filter_size($input), " bytes\n";

// A consumer that fails releases its input; the input's resource is a view either way.
$refused = new_mappedfile($path);
attempt('line length -1', function () use ($refused) { new_ascii85encode($refused, -1); });
printf("refused: owner %s\n", flag($refused));
attempt('using it', function () use ($refused) { filter_size($refused); });
$refused = new_mappedfile($path);
attempt('buffer size -5', function () use ($refused) { new_flateencode($refused, 6, -5); });
attempt('level 10', function () use ($path) { new_flateencode(new_mappedfile($path), 10); });

// An attach: the chain keeps the filter after success.
$bare = new_ascii85encode(new_mappedfile($path));
$released = filter_releaseattachedfilter($bare);
filter_attachfilter($bare, $released);
printf("attached: %s; reads %s\n", flag($released), first_bytes($bare, 5));

// A boxed handle adopted with its flag; storing a handle changes no flag.
$file = new_mappedfile($path);
filter_m_owner_set($file, false);
$adopted = new_filter(filter_m_impl_get($file), true);
unset($file);
printf("adopted: owner %s, reads %s\n", flag($adopted), first_bytes($adopted, 3));
$other = new_filter();
filter_m_owner_set($other, false);
filter_m_impl_set($other, filter_m_impl_get($adopted));
printf("stored: owner %s, reads on from where the other stopped: '%s'\n", flag($other), first_bytes($other, 3));
unlink($path);
--EXPECT--
empty: owner true, box _p_QVX_Filter owned 1
a view of its null handle: QVX_FilterGetName: null filter (code -3)
destroyed: owner true
new_filter: argument false, new true, _p_korvane__Filters__Filter
freeing the argument released nothing: the data
destroyed: owner true
using it: QVX_FilterSize: null filter (code -3)
a view's destroy: the
consumed: input false, encoder true
the chain's filter through its view: MappedFile of 20 bytes
line length -1: QVX_FilterCreateASCII85Encode: line length -1 is negative (code -3)
refused: owner false
using it: QVX_FilterSize: invalid filter handle (the filter is gone) (code -3)
buffer size -5: QVX_FilterCreateFlateEncode: buffer size -5 is negative (code -3)
level 10: QVX_FilterCreateFlateEncode: compression level 10 is outside -1 to 9 (code -3)
attached: false; reads FD,5.
adopted: owner true, reads the
stored: owner false, reads on from where the other stopped: ' da'
