--TEST--
filters: paths of mapped files and written files, zero bytes refused, equivalent paths
--FILE--
<?php
$dir = sys_get_temp_dir() . '/vlm-paths-' . getmypid();
mkdir($dir);
$path = "$dir/data.bin";
file_put_contents($path, "bytes\0and more");
function attempt($what, $call) {
    try {
        $result = $call();
        echo "$what: ", var_export($result, true), "\n";
    } catch (Exception $e) {
        printf("%s: %s (code %d)\n", $what, str_replace($GLOBALS['dir'], 'DIR', $e->getMessage()), $e->getCode());
    }
}

$file = new_mappedfile($path);
printf("size %d; path %s\n", mappedfile_filesize($file), filter_getfilepath($file) === $path ? 'as given' : 'WRONG');
attempt('a zero byte in the path', function () use ($path) { return new_mappedfile($path . "\0.txt"); });
attempt('a missing file', function () use ($dir) { return new_mappedfile("$dir/missing"); });
attempt('a directory', function () use ($dir) { return new_mappedfile($dir); });
attempt('the empty path', function () { return new_mappedfile(''); });
chdir($dir);
attempt('an integer as the path', function () { return new_mappedfile(123); });
file_put_contents("$dir/123", 'digits');
attempt('now that the file exists', function () { return mappedfile_filesize(new_mappedfile(123)); });

attempt('equivalent, the same path', function () use ($path) { return mappedfile_equivalent($path, $path); });
attempt('equivalent, through ./', function () use ($dir, $path) { return mappedfile_equivalent("$dir/./data.bin", $path); });
attempt('equivalent, another file', function () use ($dir, $path) { return mappedfile_equivalent("$dir/123", $path); });
attempt('equivalent, a zero byte', function () use ($path) { return mappedfile_equivalent($path, "x\0"); });

// Writing a filter's data to a file: written, then appended to.
$out = "$dir/out.bin";
filter_writetofile(new_mappedfile($path), $out, false);
filter_writetofile(new_mappedfile($path), $out, true);
echo bin2hex(file_get_contents($out)), "\n";
attempt('writing to a zero byte path', function () use ($path, $out) {
    return filter_writetofile(new_mappedfile($path), "$out\0x", false);
});
attempt('writing into a directory', function () use ($path, $dir) {
    return filter_writetofile(new_mappedfile($path), $dir, false);
});
attempt('writing a file over itself', function () use ($path) {
    return filter_writetofile(new_mappedfile($path), $path, false);
});
$partly = new_mappedfile($path);
filter_consume($partly, 6);
filter_writetofile($partly, $out, false);
echo file_get_contents($out), "\n";
foreach (glob("$dir/*") as $f) unlink($f);
chdir(sys_get_temp_dir());
rmdir($dir);
--EXPECT--
size 14; path as given
a zero byte in the path: path contains a zero byte (code -3)
a missing file: QVX_FilterCreateMappedFileFromUString: cannot open 'DIR/missing': No such file or directory (code -3)
a directory: QVX_FilterCreateMappedFileFromUString: 'DIR' is a directory (code -3)
the empty path: QVX_FilterCreateMappedFileFromUString: path is empty (code -3)
an integer as the path: QVX_FilterCreateMappedFileFromUString: cannot open '123': No such file or directory (code -3)
now that the file exists: 6
equivalent, the same path: true
equivalent, through ./: true
equivalent, another file: false
equivalent, a zero byte: path contains a zero byte (code -3)
627974657300616e64206d6f7265627974657300616e64206d6f7265
writing to a zero byte path: path contains a zero byte (code -3)
writing into a directory: QVX_FilterWriteToFile: cannot open 'DIR': Is a directory (code -3)
writing a file over itself: QVX_FilterWriteToFile: 'DIR/data.bin' is mapped by a filter: emptying it would cut the mapping short (code -3)
and more
